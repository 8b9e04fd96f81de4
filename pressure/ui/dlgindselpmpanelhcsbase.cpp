/*
 * Builds the input rows that the heating, cooling and solar panels share below the base panel, and
 * carries their values between the edits, the CPMInputUser record and the project's parameters.
 * OnInitDialog creates the rows first and then lets the base add its two groups beneath them.
 * Loading and filling go through SetEditValue and EditValue, while VerifyInputs turns the problems
 * already listed in m_vecProblems into marks and messages before the base shows them. Getting the
 * focus stores an edit's value, and losing it compares against that value to decide whether the
 * other panels or the project defaults are updated. The temperature checks mark whole groups of
 * fields at once, because one wrong value makes its neighbours wrong too.
 */
#include "pressure/ui/dlgindselpmpanelhcsbase.h"

#include "app/mainframe.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/indselparameter.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "ui/ctrlmessages.h"
#include "ui/extcombobox.h"
#include "ui/mytooltipctrl.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The label texts are set by control id in OnInitDialog. An edit's row also knows its label's text
// id for the base's messages about unreadable input.
constexpr int kIdsWaterContentLabel = 24029;   // "Water content [Vs]:"
constexpr int kIdsInstalledPowerLabel = 24030; // "Installed power [Qs]:"
constexpr int kIdsStaticHeightLabel = 24031;   // "Static height [Hst]:"
constexpr int kIdsSafetyValveLabel = 24032;    // "Safety valve response pressure [psvs]:"
constexpr int kIdsPumpHeadLabel = 24035;       // "Pump head:"
constexpr int kIdsNPSHLabel = 24036;           // "NPSH of the pump [pzmin]:"
constexpr int kIdsPressOnLabel = 24037;        // "Pressurisation on:"
constexpr int kIdsMaxWidthLabel = 24038;       // "Max. width:"
constexpr int kIdsMaxHeightLabel = 24039;      // "Max. height:"
constexpr int kIdsMinTempLabel = 24045;        // "Min. temperature [tsmin]:"
constexpr int kIdsSupplyTempLabel = 24363;     // "Supply temperature :"
constexpr int kIdsReturnTempLabel = 24364;     // "Return temperature :"
constexpr int kIdsTipMinTemp = 24194;
constexpr int kIdsTipMaxHeight = 24195;
constexpr int kIdsTipMaxWidth = 24196;
constexpr int kIdsTipNPSH = 24197;
constexpr int kIdsFreezingPoint = 24511;       // "Freezing point: %1"
constexpr int kIdsWaterContentMissing = 24306;
constexpr int kIdsPumpHeadMissing = 24308;
constexpr int kIdsSafetyValveTooLow = 24317;   // "Too low value [%1] ... at least %2."
constexpr int kIdsInvalidPower = 24318;
// These six ids name the fields in the temperature messages. MakeTempField loads them, and they
// become %1 of the two order texts and, in lower case, %2.
constexpr int kIdsMaxTemp = 24319;
constexpr int kIdsMinTemp = 24320;
constexpr int kIdsFillTemp = 24321;
constexpr int kIdsSafetyTempLimiter = 24322;
constexpr int kIdsSupplyTemp = 24361;
constexpr int kIdsReturnTemp = 24362;
constexpr int kIdsCantBeLower = 24365;         // "%1 can't be lower than %2"
constexpr int kIdsCantBeGreater = 24366;       // "%1 can't be greater than %2"
constexpr int kIdsNoWorkingRange = 24932;      // "The safety valve response pressure [%1] leaves no ..."

// One field of a temperature-order check: its edit, error key, labels and the message so far.
struct STempField {
    // MakeTempField fills this record by position, so a member added or moved here must be matched
    // there.
    CExtEdit* edit;
    int key;
    QString label;
    QString lower; // the label inside a sentence
    bool flagged = false; // the fluid check failed: no order message
    QString message;
};

STempField MakeTempField(CExtEdit* edit, int key, int labelId)
{
    const QString label = AppServices().LoadLocalizedString(labelId);
    return {edit, key, label, label.toLower(), false, QString()};
}

// Adds "%1 can't be lower/greater than %2" to the field's message, a further sentence on a new line.
void AddOrderMessage(STempField& field, int textId, const QString& other, bool replace = false)
{
    // A field outside the fluid's range already carries that message, and an order message would
    // overwrite it. The other field of the pair still gets its own sentence.
    if (field.flagged)
        return;
    QString sentence;
    FormatStringById2(sentence, textId, field.label, other);
    // With replace set, the sentence takes the place of what earlier rules wrote. Otherwise it
    // follows them on a new line, so a field that breaks two rules shows both.
    if (replace || field.message.isEmpty())
        field.message = sentence;
    else
        field.message += QStringLiteral("\r\n") + sentence;
}

// value(a) < value(b): a gets "can't be lower than b", b gets "can't be greater than a".
void OrderRule(STempField& low, STempField& high, double lowValue, double highValue, bool replaceLow = false)
{
    // Equal values keep the order and give no message: supply 70 with return 70 passes, supply 69
    // with return 70 marks both fields.
    if (!(lowValue < highValue))
        return;
    AddOrderMessage(low, kIdsCantBeLower, high.lower, replaceLow);
    AddOrderMessage(high, kIdsCantBeGreater, low.lower);
}

} // namespace

// Only the number of extra rows is stored here; the controls are created in OnInitDialog. The
// number must equal the rows that AddPanelRows really adds.
CDlgIndSelPMPanelHCSBase::CDlgIndSelPMPanelHCSBase(int dialogId, int extraRows, QWidget* parent)
    : CDlgIndSelPMPanelBase(dialogId, parent), m_iExtraRows(extraRows)
{
}

// The button and the combo are created with the panel as parent, so Qt deletes them together with
// it and nothing is freed here.
CDlgIndSelPMPanelHCSBase::~CDlgIndSelPMPanelHCSBase() = default;

void CDlgIndSelPMPanelHCSBase::CreateRows()
{
    // The creation order is also the TAB order, since the base lists the tab stops as the edits
    // and combos were created. A row moved on the screen has to be moved in this sequence as well.
    m_pEditWaterContent = AddEditRow(RowTop(0), IDC_STATICWATERCONTENT, IDC_EDITWATERCONTENT, IDC_UNITWATERCONTENT,
                                     eKeyWaterContent);
    // The system-volume estimate sits right of the unit; the owner opens it.
    m_pButtonWaterContent = new QPushButton(QStringLiteral("..."), this);
    SetDlgCtrlID(m_pButtonWaterContent, IDC_BUTTONWATERCONTENT);
    // The button covers the right end of the unit label: 338 + 54 - 24 = 368, so it reaches from
    // 368 to 392 pixels and leaves 30 pixels for the unit's name.
    m_pButtonWaterContent->setGeometry(kUnitLeft + kUnitWidth - 24, RowTop(0), 24, kEditHeight);
    m_pEditInstalledPower = AddEditRow(RowTop(1), IDC_STATICINSTALLEDPOWER, IDC_EDITINSTALLEDPOWER,
                                       IDC_UNITINSTALLEDPOWER, eKeyInstalledPower);
    m_pEditStaticHeight = AddEditRow(RowTop(2), IDC_STATICSTATICHEIGHT, IDC_EDITSTATICHEIGHT, IDC_UNITSTATICHEIGHT,
                                     eKeyStaticHeight);
    m_pEditSafetyValve = AddEditRow(RowTop(3), IDC_STATICSAFETYVALVE, IDC_EDITSAFETYVALVE, IDC_UNITSAFETYVALVE,
                                    eKeySafetyValve);
    // The derived panel's own rows start at row 4. They are added at this point so that TAB
    // reaches them between the safety valve and the supply temperature.
    AddPanelRows(4);
    // The rows below are placed by the announced count, not by what AddPanelRows did. With 2 extra
    // rows the supply temperature is row 6, the combo row 9 and the maximum height row 13, and the
    // groups start 4 pixels below the top of row 14.
    int row = 4 + m_iExtraRows;
    m_pEditSupplyTemp = AddEditRow(RowTop(row++), IDC_STATICSUPPLYTEMP, IDC_EDITSUPPLYTEMP, IDC_UNITSUPPLYTEMP,
                                   eKeySupplyTemperature);
    m_pEditReturnTemp = AddEditRow(RowTop(row++), IDC_STATICRETURNTEMP, IDC_EDITRETURNTEMP, IDC_UNITRETURNTEMP,
                                   eKeyReturnTemperature);
    m_pEditMinTemp = AddEditRow(RowTop(row++), IDC_STATICMINTEMP, IDC_EDITMINTEMP, IDC_UNITMINTEMP, eKeyMinTemperature);
    // The label and the combo share one row, so the counter moves on only at the combo.
    AddLabel(IDC_STATICPRESSON, QRect(kLabelLeft, RowTop(row), kLabelWidth, kEditHeight));
    m_pComboPressOn = new CExtComboBox(this);
    SetDlgCtrlID(m_pComboPressOn, IDC_COMBOPRESSON);
    m_pComboPressOn->setGeometry(kEditLeft, RowTop(row++), kEditWidth + kUnitWidth, kEditHeight);
    // Qt emits activated only when the user picks an entry, not when setCurrentIndex is called.
    // Code that sets the combo must therefore update the pump edits itself, through
    // EnablePumpEdits or OnPressurisationOnChange.
    connect(m_pComboPressOn, &QComboBox::activated, this, [this] { OnPressurisationOnChange(); });
    m_pEditPumpHead = AddEditRow(RowTop(row++), IDC_STATICPUMPHEAD, IDC_EDITPUMPHEAD, IDC_UNITPUMPHEAD, eKeyPumpHead);
    m_pEditNPSH = AddEditRow(RowTop(row++), IDC_STATICNPSH, IDC_EDITNPSH, IDC_UNITNPSH, eKeyNPSH);
    m_pEditMaxWidth = AddEditRow(RowTop(row++), IDC_STATICMAXWIDTH, IDC_EDITMAXWIDTH, IDC_UNITMAXWIDTH, eKeyMaxWidth);
    m_pEditMaxHeight = AddEditRow(RowTop(row++), IDC_STATICMAXHEIGHT, IDC_EDITMAXHEIGHT, IDC_UNITMAXHEIGHT,
                                  eKeyMaxHeight);
    m_iGroupsTop = RowTop(row) + 4;
}

bool CDlgIndSelPMPanelHCSBase::OnInitDialog()
{
    // The rows have to exist before the base runs: CreateRows sets m_iGroupsTop, from which the
    // base places its groups, and the groups' edits must come after the rows in the TAB order.
    CreateRows();
    CDlgIndSelPMPanelBase::OnInitDialog();
    const std::pair<int, int> labels[] = {
        {IDC_STATICWATERCONTENT, kIdsWaterContentLabel}, {IDC_STATICINSTALLEDPOWER, kIdsInstalledPowerLabel},
        {IDC_STATICSTATICHEIGHT, kIdsStaticHeightLabel}, {IDC_STATICSAFETYVALVE, kIdsSafetyValveLabel},
        {IDC_STATICPUMPHEAD, kIdsPumpHeadLabel},         {IDC_STATICNPSH, kIdsNPSHLabel},
        {IDC_STATICPRESSON, kIdsPressOnLabel},           {IDC_STATICMAXWIDTH, kIdsMaxWidthLabel},
        {IDC_STATICMAXHEIGHT, kIdsMaxHeightLabel},       {IDC_STATICMINTEMP, kIdsMinTempLabel},
        {IDC_STATICSUPPLYTEMP, kIdsSupplyTempLabel},     {IDC_STATICRETURNTEMP, kIdsReturnTempLabel}};
    for (auto [control, text] : labels)
        SetDlgItemTextById(control, text);
    // Null stands for all edits with a help tip. The call must follow the base's OnInitDialog,
    // which creates the tooltip control; without that control no tip is set.
    SetHelpToolTips(nullptr);
    return true;
}

// Gives null without a project database or when the entry is not of the expected type, so callers
// test the result before they use it.
CDS_IndSelParameter* CDlgIndSelPMPanelHCSBase::GetIndSelParameter() const
{
    return m_pProjectDB ? dynamic_cast<CDS_IndSelParameter*>(m_pProjectDB->Get(QStringLiteral("PARAM_INDSEL")).MP)
                        : nullptr;
}

// ---- Pressurisation point ------------------------------------------------------------------

int CDlgIndSelPMPanelHCSBase::GetPressurisationOn() const
{
    const int at = m_pComboPressOn->currentIndex();
    // An empty combo counts as point 0, as does an entry whose data is neither 0 nor 1, so callers
    // can rely on one of these two values.
    if (at < 0)
        return 0;
    const int data = m_pComboPressOn->itemData(at).toInt();
    return data == 0 || data == 1 ? data : 0;
}

void CDlgIndSelPMPanelHCSBase::FillPressurisationOnCombo(int value)
{
    // Without technical parameters the combo keeps its present entries and choice.
    if (!m_pTechParams)
        return;
    m_pComboPressOn->clear();
    // By key: "pump suction" (0) first.
    for (int point : {0, 1})
        m_pComboPressOn->addItem(Text(CDS_TechnicalParameter::GetPressPointTextID(point)), point);
    const int at = m_pComboPressOn->findData(value);
    // An unknown stored value falls back to the first entry, pump suction.
    m_pComboPressOn->setCurrentIndex(at < 0 ? 0 : at);
    m_pComboPressOn->setEnabled(m_pComboPressOn->count() > 1);
}

void CDlgIndSelPMPanelHCSBase::EnablePumpEdits()
{
    // Pump head and NPSH can be edited only for point 1. When disabled they keep their values, and
    // FillInputUser still hands them over.
    const bool discharge = GetPressurisationOn() == 1;
    m_pEditPumpHead->setEnabled(discharge);
    m_pEditNPSH->setEnabled(discharge);
    // The user could not correct a disabled field, so a pump head error left from an earlier
    // verification is removed with it.
    if (!discharge)
        ClearErrorMark(m_pEditPumpHead);
}

// This is the receiving end of PropagatePressurisationOn. It changes only this panel and does not
// call the owner, otherwise two panels would pass the same change back and forth. A value the
// combo does not hold, or a combo not yet filled, changes nothing.
void CDlgIndSelPMPanelHCSBase::SetPressurisationOn(int value)
{
    const int at = m_pComboPressOn->findData(value);
    if (at < 0)
        return;
    m_pComboPressOn->setCurrentIndex(at);
    EnablePumpEdits();
}

void CDlgIndSelPMPanelHCSBase::OnPressurisationOnChange()
{
    EnablePumpEdits();
    if (!m_pCallbacks)
        return;
    m_pCallbacks->PropagatePressurisationOn(this, GetPressurisationOn());
    // LoadFromInputUser and OnNewDocument come through here too. The focus tells a choice made by
    // the user from these calls, and only such a choice discards the shown results and disables
    // Select.
    if (m_pComboPressOn->hasFocus()) {
        m_pCallbacks->ClearResults();
        m_pCallbacks->EnableSelectButton(false);
    }
}

void CDlgIndSelPMPanelHCSBase::SaveSelectionParameters()
{
    if (CDS_IndSelParameter* parameters = GetIndSelParameter())
        parameters->m_iPMPressOn = GetPressurisationOn();
}

// ---- Input ---------------------------------------------------------------------------------

bool CDlgIndSelPMPanelHCSBase::FillInputUser(CPMInputUser* input)
{
    // The base refuses a null input, so the pointer may be used from here on.
    if (!CDlgIndSelPMPanelBase::FillInputUser(input))
        return false;
    // EditValue takes over the text first when it reads within the limits, so a number still being
    // typed counts although its edit has not lost the focus. An unreadable text leaves the last
    // good value.
    input->SetSystemVolume(EditValue(m_pEditWaterContent));
    input->SetInstalledPower(EditValue(m_pEditInstalledPower));
    input->SetStaticHeight(EditValue(m_pEditStaticHeight));
    input->SetSafetyValveResponsePressure(EditValue(m_pEditSafetyValve));
    input->SetPressurisationOn(GetPressurisationOn());
    input->SetPumpHead(EditValue(m_pEditPumpHead));
    input->SetNPSH(EditValue(m_pEditNPSH));
    input->SetMaxWidth(EditValue(m_pEditMaxWidth));
    input->SetMaxHeight(EditValue(m_pEditMaxHeight));
    input->SetSupplyTemperature(EditValue(m_pEditSupplyTemp));
    input->SetReturnTemperature(EditValue(m_pEditReturnTemp));
    input->SetMinTemperature(EditValue(m_pEditMinTemp));
    return true;
}

bool CDlgIndSelPMPanelHCSBase::LoadFromInputUser(CPMInputUser* input)
{
    if (!CDlgIndSelPMPanelBase::LoadFromInputUser(input))
        return false;
    SetEditValue(m_pEditWaterContent, input->GetSystemVolume());
    SetEditValue(m_pEditInstalledPower, input->GetInstalledPower());
    // A volume that comes from details and a power that comes from generators are shown but not
    // open to typing.
    EnableContentAndPowerEdits(!input->HasSystemVolumeDetails(), !input->HasGeneratorPower());
    SetEditValue(m_pEditStaticHeight, input->GetStaticHeight());
    SetEditValue(m_pEditSafetyValve, input->GetSafetyValveResponsePressure());
    FillPressurisationOnCombo(input->GetPressurisationOn());
    // Setting the combo in code sends no signal, so this call enables or disables the pump edits
    // and passes the choice to the other panels.
    OnPressurisationOnChange();
    SetEditValue(m_pEditPumpHead, input->GetPumpHead());
    SetEditValue(m_pEditNPSH, input->GetNPSH());
    SetEditValue(m_pEditMaxWidth, input->GetMaxWidth());
    SetEditValue(m_pEditMaxHeight, input->GetMaxHeight());
    SetEditValue(m_pEditSupplyTemp, input->GetSupplyTemperature());
    SetEditValue(m_pEditReturnTemp, input->GetReturnTemperature());
    SetEditValue(m_pEditMinTemp, input->GetMinTemperature());
    return true;
}

bool CDlgIndSelPMPanelHCSBase::VerifyInputs(CPMInputUser* input)
{
    if (!input)
        return false;
    // These are the four edits this method can mark. Marks from the last verification go first, so
    // a field corrected since then does not stay red.
    for (CExtEdit* edit : {m_pEditWaterContent, m_pEditInstalledPower, m_pEditPumpHead, m_pEditSafetyValve})
        ClearErrorMark(edit);
    bool safetyValveReported = false;
    // The list is only read here and has to be filled by the caller's side before. Problems that
    // match none of the branches are passed over.
    for (const auto& [kind, field] : m_vecProblems) {
        if (kind == CPMInputUser::eMissingValue && field == CPMInputUser::eFieldWaterContent) {
            MarkError(m_pEditWaterContent, Text(kIdsWaterContentMissing), true, eKeyWaterContent);
        } else if (kind == CPMInputUser::eMissingValue && field == CPMInputUser::eFieldPower) {
            MarkError(m_pEditInstalledPower, Text(kIdsInvalidPower), true, eKeyInstalledPower);
        } else if (kind == CPMInputUser::eMissingValue && field == CPMInputUser::eFieldPumpHead) {
            MarkError(m_pEditPumpHead, Text(kIdsPumpHeadMissing), true, eKeyPumpHead);
        } else if (kind == CPMInputUser::eSafetyValveTooLow) {
            double minimum = 0;
            // The problem entry holds no pressure, so the check is run again just to get the
            // minimum for the message; its result is not needed.
            input->CheckSafetyValvePressure(&minimum);
            QString message;
            FormatStringById2(message, kIdsSafetyValveTooLow, FormatPressure(EditValue(m_pEditSafetyValve)),
                              FormatPressure(minimum));
            MarkError(m_pEditSafetyValve, message, true, eKeySafetyValve);
            // Both safety-valve messages use the same key and a later one replaces the earlier.
            // The flag keeps the working-range check from overwriting this more direct message.
            safetyValveReported = true;
        }
    }
    // A final pressure not above the minimum pressure leaves no vessel a working range; sizing
    // on it would fail later without saying why, so the safety-valve field says it now.
    if (!safetyValveReported && input->HasPressureMaintenanceType()) {
        // The computation runs on a copy, so its status and results do not end up in the caller's
        // input.
        CPMInputUser probe;
        probe.CopyFrom(*input);
        probe.Compute();
        if (probe.GetComputeStatus() == CPMInputUser::eImpossibleVessel) {
            QString message;
            FormatStringById2(message, kIdsNoWorkingRange, FormatPressure(EditValue(m_pEditSafetyValve)),
                              FormatPressure(probe.GetMinimumPressure()));
            MarkError(m_pEditSafetyValve, message, true, eKeySafetyValve);
        }
    }
    // The base comes last because it shows the single message box, which must already find the
    // errors collected above.
    return CDlgIndSelPMPanelBase::VerifyInputs(input);
}

void CDlgIndSelPMPanelHCSBase::ResetToDefaults()
{
    if (!m_pTechParams)
        return;
    CDlgIndSelPMPanelBase::ResetToDefaults();
    // The qualified call skips overrides in derived panels. It sets the quantities and limits
    // before the values below are written.
    CDlgIndSelPMPanelHCSBase::OnUnitChange();
    for (CExtEdit* edit : {m_pEditWaterContent, m_pEditInstalledPower, m_pEditStaticHeight, m_pEditPumpHead,
                           m_pEditNPSH, m_pEditMaxWidth, m_pEditMaxHeight})
        SetEditValue(edit, 0);
    SetEditValue(m_pEditSafetyValve, m_pTechParams->GetValue(CDS_TechnicalParameter::ePMSafetyValvePressure));
}

qint64 CDlgIndSelPMPanelHCSBase::OnNewDocument()
{
    // The base takes the project's databases again, and GetIndSelParameter reads from them, so
    // this call must come first.
    CDlgIndSelPMPanelBase::OnNewDocument();
    // The contents stay as they are for a project without its selection choices.
    CDS_IndSelParameter* parameters = GetIndSelParameter();
    if (!parameters)
        return -1;
    FillPressurisationOnCombo(parameters->m_iPMPressOn);
    OnPressurisationOnChange();
    CDlgIndSelPMPanelHCSBase::OnUnitChange();
    // Both edits are opened again, as the previous project may have left them locked;
    // LoadFromInputUser locks them where its input asks for it.
    EnableContentAndPowerEdits(true, true);
    return 0;
}

qint64 CDlgIndSelPMPanelHCSBase::OnUnitChange()
{
    CDlgIndSelPMPanelBase::OnUnitChange();
    struct SRow {
        CExtEdit* edit;
        int unitLabel;
        int quantity;
        EPMInput input;
    };
    // The quantity decides the unit of display, the last column the plausible range. A new edit
    // row needs an entry here, or it gets neither from this method. Pump head and NPSH are shown
    // as pressure differences but use the pressure limits.
    const SRow rows[] = {
        {m_pEditWaterContent, IDC_UNITWATERCONTENT, PHYS_VOLUME, EPMInput::eVolume},
        {m_pEditInstalledPower, IDC_UNITINSTALLEDPOWER, PHYS_POWER, EPMInput::ePower},
        {m_pEditStaticHeight, IDC_UNITSTATICHEIGHT, PHYS_LENGTH, EPMInput::eHeight},
        {m_pEditSafetyValve, IDC_UNITSAFETYVALVE, PHYS_PRESSURE, EPMInput::ePressure},
        {m_pEditPumpHead, IDC_UNITPUMPHEAD, PHYS_DIFFPRESS, EPMInput::ePressure},
        {m_pEditNPSH, IDC_UNITNPSH, PHYS_DIFFPRESS, EPMInput::ePressure},
        {m_pEditMaxWidth, IDC_UNITMAXWIDTH, PHYS_LENGTH, EPMInput::eRoomSize},
        {m_pEditMaxHeight, IDC_UNITMAXHEIGHT, PHYS_LENGTH, EPMInput::eRoomSize},
        {m_pEditSupplyTemp, IDC_UNITSUPPLYTEMP, PHYS_TEMP, EPMInput::eTemperature},
        {m_pEditReturnTemp, IDC_UNITRETURNTEMP, PHYS_TEMP, EPMInput::eTemperature},
        {m_pEditMinTemp, IDC_UNITMINTEMP, PHYS_TEMP, EPMInput::eTemperature},
    };
    const CUnitDatabase* units = GetUnitDB();
    for (const SRow& row : rows) {
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(row.unitLabel)); label && units)
            label->setText(units->GetDefaultUnitName(row.quantity));
        SetQuantity(row.edit, row.quantity, row.input);
    }
    return 0;
}

// ---- Marks and tips ------------------------------------------------------------------------

void CDlgIndSelPMPanelHCSBase::SetHelpToolTips(CExtEdit* edit)
{
    if (!m_pToolTip)
        return;
    // With an edit given, only its own tip is renewed; with null, all of them. An existing tip is
    // updated, and a new one is registered only when the update reports that it did not succeed.
    const auto tip = [this, edit](CExtEdit* target, const QString& text) {
        if (!target || (edit && edit != target))
            return;
        if (!m_pToolTip->UpdateTipText(target, text))
            m_pToolTip->AddToolForWindow(target, text);
    };
    tip(m_pEditMaxHeight, Text(kIdsTipMaxHeight));
    tip(m_pEditMaxWidth, Text(kIdsTipMaxWidth));
    tip(m_pEditNPSH, Text(kIdsTipNPSH));
    // The tip of the minimum temperature names the fluid's freezing point, so it is built anew at
    // each call and left out without a project fluid.
    if (const CWaterChar* wc = GetProjectWC()) {
        QString freezing;
        FormatStringById1(freezing, kIdsFreezingPoint, FormatTemp(wc->GetTfreez()));
        tip(m_pEditMinTemp, Text(kIdsTipMinTemp) + QStringLiteral("\r\n") + freezing);
    }
}

// ---- Temperature checks --------------------------------------------------------------------

bool CDlgIndSelPMPanelHCSBase::CheckTemperatures(CExtEdit* limit, CExtEdit* supply, CExtEdit* ret,
                                                 CExtEdit* minimum, bool collect)
{
    if (!limit || !supply || !ret || !minimum)
        return true;
    for (CExtEdit* edit : {limit, supply, ret, minimum})
        ClearErrorMark(edit);
    // ClearErrorMark has removed the help tips along with the error tips, so they are put back
    // before new errors are marked.
    SetHelpToolTips(nullptr);
    STempField t = MakeTempField(limit, eKeySafetyTempLimiter, kIdsSafetyTempLimiter);
    STempField s = MakeTempField(supply, eKeySupplyTemperature, kIdsSupplyTemp);
    STempField r = MakeTempField(ret, eKeyReturnTemperature, kIdsReturnTemp);
    STempField m = MakeTempField(minimum, eKeyMinTemperature, kIdsMinTemp);
    STempField* fields[] = {&t, &s, &r, &m};
    bool ok = true;
    for (STempField* f : fields)
        if (!CheckFluidTemperature(f->edit, f->label, collect, f->key)) {
            f->flagged = true;
            ok = false;
        }
    const double tv = EditValue(limit), sv = EditValue(supply), rv = EditValue(ret), mv = EditValue(minimum);
    // The order kept is limiter, supply, return, minimum, from high to low. With limiter 60,
    // supply 70 and return 75 the supply breaks two rules and shows two lines: not greater than
    // the limiter, and not lower than the return.
    OrderRule(t, s, tv, sv);
    OrderRule(s, r, sv, rv);
    OrderRule(r, m, rv, mv);
    for (STempField* f : fields)
        if (!f->message.isEmpty()) {
            // The help tip restored above is removed so that the error text can take its place.
            ClearErrorMark(f->edit);
            MarkError(f->edit, f->message, collect, f->key);
            ok = false;
        }
    return ok;
}

bool CDlgIndSelPMPanelHCSBase::CheckCoolingTemperatures(CExtEdit* max, CExtEdit* supply, CExtEdit* ret,
                                                        CExtEdit* minimum, bool minimumTicked, CExtEdit* fill,
                                                        bool collect)
{
    // A missing edit counts as a failed check here, whereas CheckTemperatures passes in that case.
    if (!max || !supply || !ret || !minimum || !fill)
        return false;
    // The cooling panel's make-up water is its fill water: it shares the fill field's marks.
    CExtEdit* makeUp = IsWaterMakeUpShown() && GetApplicationType() == 2 ? GetEditMakeUpTemp() : nullptr;
    // The make-up edit may be null, and ClearErrorMark takes null as all checked edits, so the
    // test keeps the marks of unrelated fields.
    for (CExtEdit* edit : {max, supply, ret, minimum, fill, makeUp})
        if (edit)
            ClearErrorMark(edit);
    SetHelpToolTips(nullptr);
    STempField x = MakeTempField(max, eKeyMaxTemperature, kIdsMaxTemp);
    STempField s = MakeTempField(supply, eKeySupplyTemperature, kIdsSupplyTemp);
    STempField r = MakeTempField(ret, eKeyReturnTemperature, kIdsReturnTemp);
    STempField m = MakeTempField(minimum, eKeyMinTemperature, kIdsMinTemp);
    STempField f = MakeTempField(fill, eKeyFillTemperature, kIdsFillTemp);
    STempField* fields[] = {&x, &s, &r, &m, &f};
    bool ok = true;
    for (STempField* field : fields) {
        // An unticked minimum is not a user's requirement, so it is not held against the fluid's
        // range.
        if (field == &m && !minimumTicked)
            continue;
        if (!CheckFluidTemperature(field->edit, field->label, collect, field->key)) {
            field->flagged = true;
            ok = false;
        }
    }
    // The message goes under the fill key, so fill and make-up together give at most one entry in
    // the message box.
    if (makeUp && !CheckFluidTemperature(makeUp, f.label, collect, eKeyFillTemperature))
        ok = false;
    const double xv = EditValue(max), sv = EditValue(supply), rv = EditValue(ret), mv = EditValue(minimum),
                 fv = EditValue(fill);
    // In cooling the return is the warmer side: maximum, return, supply, minimum from high to low,
    // with the fill temperature between maximum and minimum.
    OrderRule(x, r, xv, rv);
    OrderRule(r, s, rv, sv);
    if (minimumTicked)
        OrderRule(s, m, sv, mv);
    OrderRule(x, f, xv, fv);
    // The replace flag leaves the fill field with one sentence. With maximum 20, fill 25 and
    // minimum 30, "can't be greater" than the maximum is dropped and "can't be lower" than the
    // minimum remains.
    OrderRule(f, m, fv, mv, true);
    for (STempField* field : fields)
        if (!field->message.isEmpty()) {
            ClearErrorMark(field->edit);
            MarkError(field->edit, field->message, collect, field->key);
            if (field == &f && makeUp) {
                ClearErrorMark(makeUp);
                // The make-up edit repeats the fill field's mark without collecting, since the
                // message is already recorded for the fill field.
                MarkError(makeUp, field->message, false, eKeyFillTemperature);
            }
            ok = false;
        }
    return ok;
}

// ---- Focus handlers ------------------------------------------------------------------------

void CDlgIndSelPMPanelHCSBase::PropagateIfChanged(CExtEdit* edit)
{
    if (!m_pCallbacks)
        return;
    // A text that does not read leaves the old value, which equals the one stored at focus, so
    // nothing is sent to the other panels.
    const double value = EditValue(edit);
    if (edit == m_pEditPumpHead && value != m_dPumpHeadAtFocus)
        m_pCallbacks->PropagatePumpHead(this, value);
    else if (edit == m_pEditNPSH && value != m_dNPSHAtFocus)
        m_pCallbacks->PropagateNPSH(this, value);
    else if (edit == m_pEditMaxWidth && value != m_dMaxWidthAtFocus)
        m_pCallbacks->PropagateMaxWidth(this, value);
    else if (edit == m_pEditMaxHeight && value != m_dMaxHeightAtFocus)
        m_pCallbacks->PropagateMaxHeight(this, value);
}

void CDlgIndSelPMPanelHCSBase::OnEditFocus(CExtEdit* edit, bool in)
{
    // Selecting the whole text on focus is the edits' own behaviour (CExtEdit::m_bSelectAllOnFocus).
    if (in) {
        // Only edits whose change has an effect outside this panel are remembered. The minimum and
        // the limit are missing because OnMinOrLimitLeft checks them each time they are left.
        const std::pair<CExtEdit*, double*> watched[] = {
            {m_pEditPumpHead, &m_dPumpHeadAtFocus}, {m_pEditNPSH, &m_dNPSHAtFocus},
            {m_pEditMaxWidth, &m_dMaxWidthAtFocus}, {m_pEditMaxHeight, &m_dMaxHeightAtFocus},
            {m_pEditSupplyTemp, &m_dSupplyAtFocus}, {m_pEditReturnTemp, &m_dReturnAtFocus}};
        for (auto [watchedEdit, value] : watched)
            if (edit == watchedEdit)
                *value = edit->m_dValue;
        CDlgIndSelPMPanelBase::OnEditFocus(edit, in);
        return;
    }
    // These marks come from VerifyInputs. Leaving the field removes the mark without judging the
    // new value, which waits for the next verification.
    if (edit == m_pEditWaterContent || edit == m_pEditInstalledPower || edit == m_pEditSafetyValve)
        ClearErrorMark(edit);
    else if (edit == m_pEditPumpHead || edit == m_pEditNPSH || edit == m_pEditMaxWidth || edit == m_pEditMaxHeight)
        PropagateIfChanged(edit);
    else if (edit == m_pEditSupplyTemp || edit == m_pEditReturnTemp)
        OnSupplyReturnChanged(edit == m_pEditSupplyTemp);
    else if (edit == m_pEditMinTemp || (edit && edit == GetLimitEdit()))
        OnMinOrLimitLeft(edit);
    else
        CDlgIndSelPMPanelBase::OnEditFocus(edit, in);
}

void CDlgIndSelPMPanelHCSBase::OnMinOrLimitLeft(CExtEdit* edit)
{
    // Without collecting, wrong fields are marked but no message is recorded. Stopping here also
    // keeps a limiter that fails the check out of the project's defaults.
    if (!CheckPanelTemperatures(false))
        return;
    SetHelpToolTips(edit);
    // A sound limiter of heating or solar becomes the default of the next selections.
    const int type = GetApplicationType();
    if (edit != m_pEditMinTemp && m_pTechParams && (type == 1 || type == 4))
        m_pTechParams->SetValue(CDS_TechnicalParameter::ePMSafetyTempLimiter, EditValue(edit));
}

void CDlgIndSelPMPanelHCSBase::OnSupplyReturnChanged(bool supply)
{
    CExtEdit* edit = supply ? m_pEditSupplyTemp : m_pEditReturnTemp;
    const double value = EditValue(edit);
    // Tabbing through the field without a change must not touch the project or make the windows
    // reload.
    if (!m_pTechParams || value == (supply ? m_dSupplyAtFocus : m_dReturnAtFocus))
        return;
    const bool cooling = GetApplicationType() == 2;
    if (!supply) {
        if (CExtEdit* source = GetLimitEdit())
            SetEditValue(GetEditDegasserTemp(), EditValue(source));
    } else if (cooling && !IsMinTemperatureChecked()) {
        // In cooling an unticked minimum follows the supply temperature. It is set before the
        // check because CheckCoolingTemperatures also compares the fill temperature with this
        // field.
        SetEditValue(m_pEditMinTemp, value);
    }
    // Past this point the project itself is changed, so temperatures that fail the check end here
    // with only their marks.
    if (!CheckPanelTemperatures(false))
        return;
    SetHelpToolTips(edit);
    const double supplyT = EditValue(m_pEditSupplyTemp);
    const double returnT = EditValue(m_pEditReturnTemp);
    auto* fluid = m_pProjectDB
                      ? dynamic_cast<CDS_WaterCharacteristic*>(m_pProjectDB->Get(QStringLiteral("PARAM_WC")).MP)
                      : nullptr;
    if (fluid) {
        // The fluid's properties follow the supply temperature, also when it was the return that
        // changed.
        fluid->SetTemp(supplyT);
        fluid->UpdateFluidProps(supplyT);
    }
    // Only a changed supply becomes a new default temperature; the spread below is renewed after a
    // change of either field.
    if (supply)
        m_pTechParams->SetValue(m_pTechParams->GetInt(CDS_TechnicalParameter::eApplicationType) == 2
                                    ? CDS_TechnicalParameter::eDefaultISCoolingTps
                                    : CDS_TechnicalParameter::eDefaultISHeatingTps,
                                supplyT);
    // The difference is taken warm minus cold: heating 70/50 stores 20, cooling with supply 6 and
    // return 12 stores 6.
    m_pTechParams->SetDefaultISDT(cooling ? returnT - supplyT : supplyT - returnT);
    // Every window takes the new fluid temperature: the main window now, the others queued so
    // that this handler ends before the panels reload.
    if (CMainFrame* frame = GetMainFrame()) {
        SendWindowMessage(frame, WM_USER_WATERCHANGE, 2, 0);
        frame->PostMessageToDescendants(WM_USER_WATERCHANGE, 2, 0, true);
    }
}
