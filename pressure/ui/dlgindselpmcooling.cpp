/*
 * Extends a shared panel with what a cooling system needs: maximum and fill temperatures, a
 * minimum that can be ticked, and a water content and power that may come from lists of
 * generators, consumers and pipes. The edits and the three lists are the working state;
 * FillInputUser copies them to the input object and LoadFromInputUser brings them back. Some
 * fields follow others: an unticked minimum takes the supply temperature, and a changed fill or
 * make-up temperature is carried over to the other when the focus leaves it.
 */
#include "pressure/ui/dlgindselpmcooling.h"

#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/picturelib.h"
#include "pressure/ui/dlgindselpmsysvolcooling.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "ui/mytooltipctrl.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kIdsMaxTempLabel = 24046;  // "Max temperature [tsmax]:"
constexpr int kIdsFillTempLabel = 24062; // "Fill temperature:"
constexpr int kIdsTipMaxTemp = 24244;    // "Max. temperature that can be reached when the system is out of operation"
// The water-content button: both values typed in, or one of them from the lists.
constexpr int kCoolIconContentTyped = 2107;
constexpr int kCoolIconContentFromLists = 2108;
// The tick box sits where its label began; the label moves right by this much, pixels.
constexpr int kCoolMinTickWidth = 20;

} // namespace

CDlgIndSelPMCooling::CDlgIndSelPMCooling(QWidget* parent) : CDlgIndSelPMPanelHCSBase(kTemplateId, 2, parent) {}

CDlgIndSelPMCooling::~CDlgIndSelPMCooling() = default;

void CDlgIndSelPMCooling::AddPanelRows(int firstRow)
{
    m_pEditMax = AddEditRow(RowTop(firstRow), IDC_STATICMAXTEMP, IDC_EDITMAXTEMP, IDC_UNITMAXTEMP, eKeyMaxTemperature);
    m_pEditFill = AddEditRow(RowTop(firstRow + 1), IDC_STATICFILLTEMP, IDC_EDITFILLTEMP, IDC_UNITFILLTEMP,
                             eKeyFillTemperature);
}

bool CDlgIndSelPMCooling::OnInitDialog()
{
    CDlgIndSelPMPanelHCSBase::OnInitDialog();
    SetDlgItemTextById(IDC_STATICMAXTEMP, kIdsMaxTempLabel);
    SetDlgItemTextById(IDC_STATICFILLTEMP, kIdsFillTempLabel);
    m_pCheckMin = new QCheckBox(this);
    SetDlgCtrlID(m_pCheckMin, IDC_CHECKMINTEMP);
    m_pCheckMin->setObjectName(QStringLiteral("tsmin"));
    // Only the label's left edge moves, the right one stays: a label at x 10 and 100 wide ends at
    // x 30 and 80 wide, with the box at x 10.
    if (QWidget* label = GetDlgItem(IDC_STATICMINTEMP)) {
        const QRect r = label->geometry();
        m_pCheckMin->setGeometry(r.left(), r.top(), kCoolMinTickWidth, r.height());
        label->setGeometry(r.adjusted(kCoolMinTickWidth, 0, 0, 0));
    }
    // setChecked doesn't emit clicked, so code that sets the tick has to call EnableMinimum or
    // OnMinTempCheck itself.
    connect(m_pCheckMin, &QCheckBox::clicked, this, [this] { OnMinTempCheck(); });
    if (QPushButton* button = GetButtonWaterContent())
        connect(button, &QPushButton::clicked, this, [this] { OnWaterContentButton(); });
    EnableContentAndPowerEdits(true, true);
    EnableMinimum(false);
    SetUnitsAndLimits();
    SetHelpToolTips(nullptr);
    return true;
}

void CDlgIndSelPMCooling::SetUnitsAndLimits()
{
    if (const CUnitDatabase* units = GetUnitDB())
        for (int id : {IDC_UNITMAXTEMP, IDC_UNITFILLTEMP})
            if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id)))
                label->setText(units->GetDefaultUnitName(PHYS_TEMP));
    SetQuantity(m_pEditMax, PHYS_TEMP, EPMInput::eTemperature);
    SetQuantity(m_pEditFill, PHYS_TEMP, EPMInput::eTemperature);
}

void CDlgIndSelPMCooling::ClearLists()
{
    m_ColdGeneratorList.RemoveAt(-1);
    m_ColdConsumersList.RemoveAt(-1);
    m_PipeList.RemoveAt(-1);
}

// ---- Input ---------------------------------------------------------------------------------

bool CDlgIndSelPMCooling::FillInputUser(CPMInputUser* input)
{
    if (!CDlgIndSelPMPanelHCSBase::FillInputUser(input))
        return false;
    // Read once and used twice, as maximum and as safety limit, so the two can't differ in the
    // input.
    const double maximum = EditValue(m_pEditMax);
    input->SetMaxTemperature(maximum);
    input->SetMinTemperature(EditValue(GetEditMinTemp()));
    input->SetMinTemperatureChecked(m_pCheckMin->isChecked());
    input->SetFillTemperature(EditValue(m_pEditFill));
    // The expansion of a cooling system is taken up to the temperature it reaches at rest.
    input->SetSafetyTempLimiter(maximum);
    input->SetColdGeneratorList(&m_ColdGeneratorList);
    input->SetColdConsumersList(&m_ColdConsumersList);
    input->SetPipeList(&m_PipeList);
    return true;
}

bool CDlgIndSelPMCooling::LoadFromInputUser(CPMInputUser* input)
{
    if (!CDlgIndSelPMPanelHCSBase::LoadFromInputUser(input))
        return false;
    SetEditValue(m_pEditMax, input->GetMaxTemperature());
    SetEditValue(m_pEditFill, input->GetFillTemperature());
    // A ticked minimum is the user's value of the stored selection: it is kept as loaded, not
    // replaced by the freezing point a fresh tick starts from.
    m_pCheckMin->setChecked(input->IsMinTemperatureChecked());
    // Needed because setChecked doesn't run OnMinTempCheck. For an unticked box it copies the
    // supply edit into the minimum, so it has to follow the base class's load.
    EnableMinimum(m_pCheckMin->isChecked());
    m_ColdGeneratorList.CopyFrom(input->GetColdGeneratorList());
    m_ColdConsumersList.CopyFrom(input->GetColdConsumersList());
    m_PipeList.CopyFrom(input->GetPipeList());
    CheckPanelTemperatures(false);
    return true;
}

bool CDlgIndSelPMCooling::VerifyInputs(CPMInputUser* input)
{
    if (!input)
        return false;
    // The reset comes before the checks that gather problems. Their return values aren't used
    // here; the verdict is the base class's.
    ResetVerification();
    CheckPanelTemperatures(true);
    input->CheckInputs(m_vecProblems);
    return CDlgIndSelPMPanelHCSBase::VerifyInputs(input);
}

bool CDlgIndSelPMCooling::CheckPanelTemperatures(bool collect)
{
    // While there is no tick box yet, the minimum counts as unticked.
    return CheckCoolingTemperatures(m_pEditMax, GetEditSupplyTemp(), GetEditReturnTemp(), GetEditMinTemp(),
                                    m_pCheckMin && m_pCheckMin->isChecked(), m_pEditFill, collect);
}

bool CDlgIndSelPMCooling::IsMinTemperatureChecked() const { return m_pCheckMin && m_pCheckMin->isChecked(); }

// ---- Minimum temperature -------------------------------------------------------------------

void CDlgIndSelPMCooling::EnableMinimum(bool ticked)
{
    CExtEdit* minimum = GetEditMinTemp();
    minimum->setEnabled(ticked);
    // A locked minimum mirrors the supply temperature: with a supply of 6 it shows 6.
    if (!ticked)
        SetEditValue(minimum, EditValue(GetEditSupplyTemp()));
}

void CDlgIndSelPMCooling::OnMinTempCheck()
{
    const bool ticked = m_pCheckMin->isChecked();
    EnableMinimum(ticked);
    if (!ticked)
        return;
    // A fresh tick starts from the freezing point of the project's water; without project water
    // the value in the edit stays.
    if (const CWaterChar* wc = GetProjectWC())
        SetEditValue(GetEditMinTemp(), wc->GetTfreez());
}

// ---- Defaults and notifications ------------------------------------------------------------

void CDlgIndSelPMCooling::ResetToDefaults()
{
    if (!m_pTechParams)
        return;
    CDlgIndSelPMPanelHCSBase::ResetToDefaults();
    if (!GetProjectWC())
        return;
    using T = CDS_TechnicalParameter;
    const double supply = m_pTechParams->GetValue(T::eDefaultISCoolingTps);
    const double dt = m_pTechParams->GetDefaultISDT();
    const double fill = m_pTechParams->GetValue(T::ePMCoolingFillT);
    SetEditValue(m_pEditMax, m_pTechParams->GetValue(T::ePMCoolingMaxT));
    SetEditValue(GetEditSupplyTemp(), supply);
    // In cooling the water returns warmer, so the difference is added: a supply of 6 and a
    // difference of 6 give 12 for the return, and for the degasser below.
    SetEditValue(GetEditReturnTemp(), supply + dt);
    m_pCheckMin->setChecked(false);
    // Called directly, as setChecked doesn't emit clicked. With the box unticked it copies the
    // supply edit into the minimum, so the supply has to be set first.
    OnMinTempCheck();
    SetEditValue(m_pEditFill, fill);
    SetEditValue(GetEditDegasserTemp(), supply + dt);
    // The make-up water is the fill water here, not the heating make-up default.
    SetEditValue(GetEditMakeUpTemp(), fill);
    CheckPanelTemperatures(false);
}

qint64 CDlgIndSelPMCooling::OnNewDocument()
{
    if (CDlgIndSelPMPanelHCSBase::OnNewDocument() == -1)
        return -1;
    ClearLists();
    // Comes before the defaults, so that the edits have their quantity when the values are
    // written.
    SetUnitsAndLimits();
    ResetToDefaults();
    return 0;
}

qint64 CDlgIndSelPMCooling::OnUnitChange()
{
    CDlgIndSelPMPanelHCSBase::OnUnitChange();
    SetUnitsAndLimits();
    return 0;
}

qint64 CDlgIndSelPMCooling::OnWaterChange(quintptr flags)
{
    // Only a change with the bit of value 2 set counts (6 passes, 5 doesn't), and only while the
    // application type is 2.
    if (!(flags & 2) || !m_pTechParams || m_pTechParams->GetInt(CDS_TechnicalParameter::eApplicationType) != 2)
        return 0;
    const CWaterChar* wc = GetProjectWC();
    if (!wc)
        return 0;
    const double t = wc->GetTemp();
    const double dt = m_pTechParams->GetDefaultISDT();
    SetEditValue(GetEditSupplyTemp(), t);
    SetEditValue(GetEditReturnTemp(), t + dt);
    // A ticked minimum is the user's own and stays. With a water temperature of 8 and a difference
    // of 6, supply and unticked minimum become 8, return and degasser 14.
    if (!m_pCheckMin->isChecked())
        SetEditValue(GetEditMinTemp(), t);
    SetEditValue(GetEditDegasserTemp(), t + dt);
    CheckPanelTemperatures(false);
    return 0;
}

void CDlgIndSelPMCooling::SetHelpToolTips(CExtEdit* edit)
{
    // A null edit stands for all tips. A tip is added only if there was none to update, so
    // repeated calls don't register the edit twice.
    if (m_pToolTip && m_pEditMax && (!edit || edit == m_pEditMax)) {
        const QString text = Text(kIdsTipMaxTemp);
        if (!m_pToolTip->UpdateTipText(m_pEditMax, text))
            m_pToolTip->AddToolForWindow(m_pEditMax, text);
    }
    CDlgIndSelPMPanelHCSBase::SetHelpToolTips(edit);
}

// ---- Water content -------------------------------------------------------------------------

void CDlgIndSelPMCooling::EnableContentAndPowerEdits(bool contentEditable, bool powerEditable)
{
    for (auto [edit, editable] : {std::pair{GetEditWaterContent(), contentEditable},
                                  std::pair{GetEditInstalledPower(), powerEditable}}) {
        edit->setReadOnly(!editable);
        edit->setEnabled(editable);
    }
    QPushButton* button = GetButtonWaterContent();
    // The fields are locked separately, but one locked field is enough for the picture that stands
    // for values from the lists.
    const QPixmap icon = ProgramPicture(contentEditable && powerEditable ? kCoolIconContentTyped : kCoolIconContentFromLists);
    if (!button || icon.isNull())
        return; // the button keeps its text
    button->setText(QString());
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(18, 18));
}

// Sums the lists into the two fields. Contents of 120, 50 and 30 give 200, which is written and
// locked; a sum of 0 leaves the typed value and makes the field editable again. Power is handled
// the same way, from the generators alone.
void CDlgIndSelPMCooling::ApplySystemVolume()
{
    const double volume = m_ColdConsumersList.GetTotalContent(EditValue(GetEditSupplyTemp()),
                                                              EditValue(GetEditReturnTemp()))
                          + m_ColdGeneratorList.GetTotalContent() + m_PipeList.GetTotalVolume();
    if (volume != 0)
        SetEditValue(GetEditWaterContent(), volume);
    const double power = m_ColdGeneratorList.GetTotalPower();
    if (power != 0)
        SetEditValue(GetEditInstalledPower(), power);
    EnableContentAndPowerEdits(volume == 0, power == 0);
}

void CDlgIndSelPMCooling::OnWaterContentButton()
{
    CDlgIndSelPMSysVolCooling dlg(&m_ColdGeneratorList, &m_ColdConsumersList, &m_PipeList,
                                  EditValue(GetEditSupplyTemp()), EditValue(GetEditReturnTemp()), this);
    // Sent before exec, which doesn't return until the dialog is closed. The dialog works on the
    // panel's own lists through pointers, and the fields are refreshed only when it is accepted.
    emit SystemVolumeDialogOpening();
    if (dlg.exec() == QDialog::Accepted)
        ApplySystemVolume();
}

// ---- Focus handlers ------------------------------------------------------------------------

void CDlgIndSelPMCooling::OnEnSetFocusMakeUpTemp()
{
    CDlgIndSelPMPanelHCSBase::OnEnSetFocusMakeUpTemp();
    // Remembered so that merely passing through the field doesn't overwrite the fill temperature.
    m_dMakeUpAtFocus = GetEditMakeUpTemp()->m_dValue;
}

void CDlgIndSelPMCooling::OnEnKillFocusMakeUpTemp()
{
    if (EditValue(GetEditMakeUpTemp()) != m_dMakeUpAtFocus)
        OnFillOrMakeUpLeft(GetEditMakeUpTemp());
}

// A new fill of 15 sets the make-up to 15 if that field is shown; a new make-up sets the fill in
// any case. Only the focus handlers call this, so writing the other field doesn't bounce back.
void CDlgIndSelPMCooling::OnFillOrMakeUpLeft(CExtEdit* edited)
{
    const double value = EditValue(edited);
    if (edited == m_pEditFill) {
        if (IsWaterMakeUpShown())
            SetEditValue(GetEditMakeUpTemp(), value);
    } else {
        SetEditValue(m_pEditFill, value);
    }
    if (CheckPanelTemperatures(false))
        SetHelpToolTips(m_pEditFill);
}

void CDlgIndSelPMCooling::OnEditFocus(CExtEdit* edit, bool in)
{
    // The fill field is dealt with here and not passed on; other edits go to the base class.
    if (edit && edit == m_pEditFill) {
        if (in)
            m_dFillAtFocus = edit->m_dValue;
        else if (EditValue(edit) != m_dFillAtFocus)
            OnFillOrMakeUpLeft(edit);
        return;
    }
    CDlgIndSelPMPanelHCSBase::OnEditFocus(edit, in);
}
