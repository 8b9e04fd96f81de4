/*
 * Builds and checks the input panel for solar installations on top of the base panel, adding a
 * collector content field and a limiter row. Values travel between the fields and a CPMInputUser
 * through FillInputUser and LoadFromInputUser, each letting the base go first and stopping if it
 * fails. CheckSolarContent compares two fields and leaves only a mark, while VerifyInputs runs it
 * together with the input's own checks and hands the final verdict to the base. The unit and
 * quantity of a field are set before defaults are written to it.
 */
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

CDlgIndSelPMSolar::CDlgIndSelPMSolar(QWidget* parent) : CDlgIndSelPMPanelHeatBase(kTemplateId, 2, parent) {}

CDlgIndSelPMSolar::~CDlgIndSelPMSolar() = default;

void CDlgIndSelPMSolar::AddPanelRows(int firstRow)
{
    m_pEditSolarContent = AddEditRow(RowTop(firstRow), IDC_STATICSOLARCONTENT, IDC_EDITSOLARCONTENT,
                                     IDC_UNITSOLARCONTENT, eKeySolarContent);
    AddLimiterRow(firstRow + 1);
}

bool CDlgIndSelPMSolar::OnInitDialog()
{
    CDlgIndSelPMPanelHeatBase::OnInitDialog();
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
    CDlgIndSelPMPanelHeatBase::SetUnitsAndLimits();
    if (const CUnitDatabase* units = GetUnitDB())
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(IDC_UNITSOLARCONTENT)))
            label->setText(units->GetDefaultUnitName(PHYS_VOLUME));
    SetQuantity(m_pEditSolarContent, PHYS_VOLUME, EPMInput::eVolume);
}

// ---- Input ---------------------------------------------------------------------------------

bool CDlgIndSelPMSolar::FillInputUser(CPMInputUser* input)
{
    // The base part must succeed first; on false the solar content and the limiter are not written
    // to the input.
    if (!CDlgIndSelPMPanelHeatBase::FillInputUser(input))
        return false;
    input->SetSolarContent(EditValue(m_pEditSolarContent));
    input->SetSafetyTempLimiter(EditValue(GetEditSafetyTempLimiter()));
    return true;
}

bool CDlgIndSelPMSolar::LoadFromInputUser(CPMInputUser* input)
{
    if (!CDlgIndSelPMPanelHeatBase::LoadFromInputUser(input))
        return false;
    SetEditValue(m_pEditSolarContent, input->GetSolarContent());
    SetEditValue(GetEditSafetyTempLimiter(), input->GetSafetyTempLimiter());
    return true;
}

bool CDlgIndSelPMSolar::CheckSolarContent(bool leaving)
{
    // The old mark goes and the help tip returns before the comparison, so a corrected value does
    // not keep its earlier warning.
    ClearErrorMark(m_pEditSolarContent);
    SetHelpToolTips(nullptr);
    // With 0.3 typed as solar content and 0.2 as water content the field is marked; with 0.1 and
    // 0.2 it is not. Two zeros also count as equal and give the warning.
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
            // CheckSolarContent may just have left its warning on this field; it is cleared so
            // that the missing-value error takes its place.
            ClearErrorMark(m_pEditSolarContent);
            MarkError(m_pEditSolarContent, Text(kIdsSolarContentMissing), true, eKeySolarContent);
        }
    return CDlgIndSelPMPanelHeatBase::VerifyInputs(input);
}

// ---- Defaults and notifications ------------------------------------------------------------

void CDlgIndSelPMSolar::ResetToDefaults()
{
    if (!m_pTechParams)
        return;
    CDlgIndSelPMPanelHeatBase::ResetToDefaults();
    const CWaterChar* wc = GetProjectWC();
    if (!wc)
        return;
    SetEditValue(m_pEditSolarContent, 0);
    ResetHeatTemperatures(*wc, CDS_TechnicalParameter::ePMSolarMinT);
}

qint64 CDlgIndSelPMSolar::OnNewDocument()
{
    // A base result of -1 ends the call before the fields are touched. Otherwise the units come
    // first, so that the defaults go into fields whose quantity is already set.
    if (CDlgIndSelPMPanelHeatBase::OnNewDocument() == -1)
        return -1;
    SetUnitsAndLimits();
    ResetToDefaults();
    return 0;
}

void CDlgIndSelPMSolar::SetHelpToolTips(CExtEdit* edit)
{
    // A null edit stands for all fields, so the solar tip is renewed then too. When UpdateTipText
    // reports failure, the tip is added as a new tool.
    if (m_pToolTip && m_pEditSolarContent && (!edit || edit == m_pEditSolarContent)) {
        const QString text = Text(kIdsTipSolarContent);
        if (!m_pToolTip->UpdateTipText(m_pEditSolarContent, text))
            m_pToolTip->AddToolForWindow(m_pEditSolarContent, text);
    }
    CDlgIndSelPMPanelHeatBase::SetHelpToolTips(edit);
}

void CDlgIndSelPMSolar::OnEditFocus(CExtEdit* edit, bool in)
{
    // Only leaving the solar field is handled here, and the base is not told of it. Gaining the
    // focus, and every event of other fields, goes to the base.
    if (!in && edit == m_pEditSolarContent) {
        CheckSolarContent(true);
        return;
    }
    CDlgIndSelPMPanelHeatBase::OnEditFocus(edit, in);
}
