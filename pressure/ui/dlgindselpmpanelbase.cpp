/*
 * Carries the common part of the input panels: the degassing and water make-up groups with their
 * values, checks, defaults, layout and keyboard handling. AddEditRow registers each edit in
 * m_vecCheckedEdits, through which marks are cleared and texts are checked. Errors gather by key
 * in m_mapErrors until VerifyInputs shows them in one message box. The owner is reached through
 * m_pCallbacks, which may be null, and any changed text makes it drop its results. OnInitDialog
 * must have built the rows before values are loaded or groups are shown, because the later layout
 * is computed from the rectangles it records.
 */
#include "pressure/ui/dlgindselpmpanelbase.h"

#include "app/mainframe.h"
#include "app/quorraapp.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/units.h"
#include "indsel/views/rviewssel.h"
#include "platform/ui/winmessage.h"
#include "project/datastruct.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "ui/ctrlmessages.h"
#include "ui/mytooltipctrl.h"
#include "ui/xgroupbox.h"

#include <QApplication>
#include <QLabel>

namespace {

constexpr int kIdsDegasserTempLabel = 24245;     // "Max temp. at connection point of the vacuum degasser:"
constexpr int kIdsNetworkPressureLabel = 24246;  // "Static pressure of water network:"
constexpr int kIdsMakeUpTempLabel = 24247;       // "Temp. of make-up water:"
constexpr int kIdsDegassingGroup = 24248;        // "Vacuum degassing"
constexpr int kIdsWaterMakeUpGroup = 24249;      // "Water make-up"
constexpr int kIdsErrorsDetected = 24164;        // "Some errors have been detected, please verify:"
constexpr int kIdsNetworkPressureMissing = 24310; // "Static pressure of water network must be defined."
constexpr int kIdsTooLow = 24314;                // "%1 is too low (%2)."
constexpr int kIdsTooHigh = 24315;               // "%1 is too high (%2)."
constexpr int kIdsAdditiveTooHigh = 24316;       // "Additive in fluid is too high."
constexpr int kIdsDegasserTemp = 24369;          // "Max temp. at connection point of the vacuum degasser"
constexpr int kIdsMakeUpTemp = 24370;            // "Max. water make-up temp."
constexpr int kIdsFreezingPointAt = 24375;       // "freezing point at %1"
constexpr int kIdsFluidWithoutData = 24930;      // "The fluid has no property data; choose another fluid."
constexpr int kIdsNotANumber = 24931;            // "%1: \"%2\" is not a number."
constexpr int kIdsBelowLowest = 24933;           // "%1: \"%2\" is below the lowest allowed value."
constexpr int kIdsAboveHighest = 31745;          // "%1: \"%2\" is above the highest plausible value, %3."

// The lines of an error in the message box and in the error map.
const QString kErrorLinePrefix = QStringLiteral("\r\n - ");

// Group geometry: caption band above the rows, margin below them, space between the groups.
constexpr int kGroupCaption = 20;
constexpr int kGroupMargin = 8;
constexpr int kGroupGap = 6;

// A label's text without the colon and blanks that end it, for use inside a sentence.
QString SentenceLabel(const QString& label)
{
    // "Water hardness:" becomes "Water hardness", so the message does not get a second colon after
    // the name.
    QString s = label.trimmed();
    while (s.endsWith(u':') || s.endsWith(u' '))
        s.chop(1);
    return s;
}

} // namespace

const QColor CDlgIndSelPMPanelBase::kErrorFrameColour(255, 0, 0);

CDlgIndSelPMPanelBase::CDlgIndSelPMPanelBase(int dialogId, QWidget* parent)
    : CDialogExt(dialogId, parent), CDlgSelectionTabHelper(this)
{
    // A child page of the owner dialog, no window of its own.
    setWindowFlags(Qt::Widget);
    TakeDatabases();
}

CDlgIndSelPMPanelBase::~CDlgIndSelPMPanelBase() = default;

// Either pointer can end up null, and the users of both test for that. OnNewDocument calls this
// again so that the panel does not keep working on the previous project.
void CDlgIndSelPMPanelBase::TakeDatabases()
{
    m_pProjectDB = dynamic_cast<CKelDatastruct*>(GetProjectDatabase());
    m_pTechParams = CKelDatastruct::GetpTechParams(m_pProjectDB);
}

QString CDlgIndSelPMPanelBase::Text(int id) { return AppServices().LoadLocalizedString(id); }

QLabel* CDlgIndSelPMPanelBase::AddLabel(int id, const QRect& r)
{
    auto* label = new QLabel(this);
    SetDlgCtrlID(label, id);
    label->setObjectName(QString::number(id));
    label->setGeometry(r);
    return label;
}

// Creates label, edit and optional unit label on one line; a unitId of 0 leaves out the unit. The
// key orders the edit's error line in the message box, and a key of 0 exempts the edit from
// CheckUnreadableTexts.
CExtEdit* CDlgIndSelPMPanelBase::AddEditRow(int top, int labelId, int editId, int unitId, int key)
{
    AddLabel(labelId, QRect(kLabelLeft, top, kLabelWidth, kEditHeight));
    auto* edit = new CExtEdit(this);
    SetDlgCtrlID(edit, editId);
    edit->setObjectName(QString::number(editId));
    edit->setGeometry(kEditLeft, top, kEditWidth, kEditHeight);
    edit->m_bHandlerMode = true;
    edit->m_pNotificationHandler = this;
    // The filter passes the edit's focus changes to OnEditFocus.
    edit->installEventFilter(this);
    // QLineEdit emits textChanged for texts set by code as well as for typed ones, so loading
    // different values also discards the owner's results.
    connect(edit, &QLineEdit::textChanged, this, [this] { OnEditChange(); });
    if (unitId)
        AddLabel(unitId, QRect(kUnitLeft, top, kUnitWidth, kEditHeight));
    // The label's ID is stored rather than its text, because the derived panel sets the texts only
    // after the row exists.
    m_vecCheckedEdits.push_back({edit, key, labelId});
    return edit;
}

void CDlgIndSelPMPanelBase::CreateGroups()
{
    // Caption and margin take 28 pixels, so the degassing group is 28 pixels plus one row high.
    // With the gap of 6, the make-up group starts 34 pixels plus one row below m_iGroupsTop.
    const int degassingTop = m_iGroupsTop;
    const int degassingHeight = kGroupCaption + kRowHeight + kGroupMargin;
    const int makeUpTop = degassingTop + degassingHeight + kGroupGap;
    const int makeUpHeight = kGroupCaption + 2 * kRowHeight + kGroupMargin;
    const int groupWidth = kPanelWidth - 4;

    m_pGroupDegassing = new CXGroupBox(this, IDC_GROUPDEGASSING);
    m_pGroupDegassing->setGeometry(2, degassingTop, groupWidth, degassingHeight);
    m_pEditDegasserTemp = AddEditRow(degassingTop + kGroupCaption, IDC_STATICDEGASSERTEMP, IDC_EDITDEGASSERTEMP,
                                     IDC_UNITDEGASSERTEMP, eKeyDegasserTemp);

    m_pGroupWaterMakeUp = new CXGroupBox(this, IDC_GROUPWATERMAKEUP);
    m_pGroupWaterMakeUp->setGeometry(2, makeUpTop, groupWidth, makeUpHeight);
    m_pEditNetworkPressure = AddEditRow(makeUpTop + kGroupCaption, IDC_STATICNETWORKPRESSURE,
                                        IDC_EDITWATERNETWORKPRESSURE, IDC_UNITNETWORKPRESSURE, eKeyNetworkPressure);
    m_pEditMakeUpTemp = AddEditRow(makeUpTop + kGroupCaption + kRowHeight, IDC_STATICMAKEUPTEMP, IDC_EDITMAKEUPTEMP,
                                   IDC_UNITMAKEUPTEMP, eKeyMakeUpTemp);
    // The boxes lie under their rows so that the rows stay clickable.
    m_pGroupDegassing->lower();
    m_pGroupWaterMakeUp->lower();
    resize(kPanelWidth, makeUpTop + makeUpHeight + kGroupMargin);
}

bool CDlgIndSelPMPanelBase::OnInitDialog()
{
    CDialogExt::OnInitDialog();
    CreateGroups();
    SetDlgItemTextById(IDC_STATICDEGASSERTEMP, kIdsDegasserTempLabel);
    SetDlgItemTextById(IDC_STATICNETWORKPRESSURE, kIdsNetworkPressureLabel);
    SetDlgItemTextById(IDC_STATICMAKEUPTEMP, kIdsMakeUpTempLabel);
    m_pGroupDegassing->SetText(kIdsDegassingGroup);
    m_pGroupWaterMakeUp->SetText(kIdsWaterMakeUpGroup);
    // The rows must exist by now, as the groups collect the windows they are to enable, move and
    // hide together.
    m_pGroupDegassing->CollectChildWindows();
    m_pGroupWaterMakeUp->CollectChildWindows();
    m_pToolTip = new CMyToolTipCtrl(this);
    SetHelpToolTips(nullptr);
    // The qualified call keeps a derived override from running before that panel has created its
    // own rows.
    CDlgIndSelPMPanelBase::OnUnitChange();
    // These rectangles describe the layout with both groups shown. They stay the reference for
    // moving the make-up group and for the panel's height, however often the groups are switched.
    m_rectClient = rect();
    m_rectDegassing = m_pGroupDegassing->geometry();
    m_rectWaterMakeUp = m_pGroupWaterMakeUp->geometry();
    return true;
}

// ---- Values --------------------------------------------------------------------------------

void CDlgIndSelPMPanelBase::SetQuantity(CExtEdit* edit, int quantity, EPMInput input)
{
    if (!edit)
        return;
    const SPMInputRange range = PMInputRange(input);
    // Range and value are both SI; the stored value is not touched, only the text is refreshed for
    // the quantity.
    edit->m_iPhysType = quantity;
    edit->m_dMin = range.dMin;
    edit->m_dMax = range.dMax;
    edit->RefreshText();
}

void CDlgIndSelPMPanelBase::SetEditValue(CExtEdit* edit, double si)
{
    if (!edit)
        return;
    // The value is not checked against the range here; CheckUnreadableTexts judges the resulting
    // text when the inputs are verified.
    edit->m_dValue = si;
    edit->RefreshText();
}

// The edit must exist; unlike the setters, this function does not accept null.
double CDlgIndSelPMPanelBase::EditValue(CExtEdit* edit)
{
    // The edit reads its text at Enter and focus loss; a text typed since then counts too.
    edit->UpdateValueFromText();
    return edit->m_dValue;
}

const CWaterChar* CDlgIndSelPMPanelBase::GetProjectWC() const
{
    // A missing project, a missing "PARAM_WC" item or an item of another type all give null, which
    // callers treat as having no fluid to check or to pass on.
    auto* wc = m_pProjectDB ? dynamic_cast<CDS_WaterCharacteristic*>(m_pProjectDB->Get(QStringLiteral("PARAM_WC")).MP)
                            : nullptr;
    return wc ? wc->GetpWC() : nullptr;
}

QString CDlgIndSelPMPanelBase::FormatTemp(double si) { return FormatPhysValue(PHYS_TEMP, si, true, -1, 2); }

QString CDlgIndSelPMPanelBase::FormatPressure(double si) { return FormatPhysValue(PHYS_PRESSURE, si, true, -1, 2); }

// ---- Error marks ---------------------------------------------------------------------------

QString CDlgIndSelPMPanelBase::GetTipText(const CExtEdit* edit) const
{
    return m_pToolTip ? m_pToolTip->GetToolText(edit) : QString();
}

// One line per key: a later error with the same key replaces the earlier one, so an edit appears
// at most once in the message box.
void CDlgIndSelPMPanelBase::AddError(int key, const QString& message) { m_mapErrors[key] = kErrorLinePrefix + message; }

// With collect false the edit is only framed and given its tip, as on focus loss; with collect
// true the message also goes into the list that VerifyInputs shows.
void CDlgIndSelPMPanelBase::MarkError(CExtEdit* edit, const QString& message, bool collect, int key)
{
    // UpdateTipText reports false when the edit has no tip yet, and only then is one added.
    if (m_pToolTip && !m_pToolTip->UpdateTipText(edit, message))
        m_pToolTip->AddToolForWindow(edit, message);
    edit->SetDrawBorder(true, kErrorFrameColour);
    if (collect)
        AddError(key, message);
}

void CDlgIndSelPMPanelBase::ClearErrorMark(CExtEdit* edit, bool removeTip, bool resetFrame)
{
    const auto clear = [this, removeTip, resetFrame](CExtEdit* e) {
        if (removeTip && m_pToolTip)
            m_pToolTip->UpdateTipText(e, QString());
        if (resetFrame)
            e->ResetDrawBorder();
    };
    if (edit) {
        clear(edit);
        return;
    }
    // A null edit means all registered edits, including the rows a derived panel has added.
    for (const SCheckedEdit& checked : m_vecCheckedEdits)
        clear(checked.edit);
}

// To be called before a verification collects its first problem; VerifyInputs relies on both
// containers as it finds them.
void CDlgIndSelPMPanelBase::ResetVerification()
{
    m_vecProblems.clear();
    m_mapErrors.clear();
}

// ---- Checks --------------------------------------------------------------------------------

bool CDlgIndSelPMPanelBase::CheckFluidTemperature(CExtEdit* edit, const QString& label, bool collect, int key)
{
    if (!edit)
        return true;
    const CWaterChar* wc = GetProjectWC();
    // Without a project fluid there is no limit to compare with, so the temperature passes.
    if (!wc)
        return true;
    const double value = EditValue(edit);
    double limit = value; // the check moves it to the limit it found
    // The result selects the message: 1 is in order, 2 too low, 3 too high and 4 too much
    // additive; anything else is reported as a fluid without data. For 2 and 3 the limit now holds
    // the bound, while value keeps what the user entered.
    const int result = wc->CheckTemperature(limit);
    if (result == 1)
        return true;
    QString message;
    if (result == 2) {
        QString freezing;
        FormatStringById1(freezing, kIdsFreezingPointAt, FormatTemp(limit));
        // For -5 degrees in a fluid that freezes at 0, the bracket holds -5, the sign <= and the
        // freezing point at 0, each temperature in the user's unit.
        FormatStringById2(message, kIdsTooLow, label, FormatTemp(value) + QStringLiteral(" <= ") + freezing);
    } else if (result == 3) {
        FormatStringById2(message, kIdsTooHigh, label, FormatTemp(value) + QStringLiteral(" > ") + FormatTemp(limit));
    } else if (result == 4) {
        message = Text(kIdsAdditiveTooHigh);
    } else {
        // Without the additive's table the expansion would come out 0: no sizing on such a fluid.
        message = Text(kIdsFluidWithoutData);
    }
    MarkError(edit, message, collect, key);
    return false;
}

bool CDlgIndSelPMPanelBase::CheckDegasserTemp(bool collect)
{
    // An unselected group is not checked, because FillInputUser does not pass on its values.
    // Without an owner there is nobody to say that it is selected, so the check passes too.
    if (!m_pCallbacks || !m_pCallbacks->IsDegassingChecked())
        return true;
    // The old mark goes first, so that a corrected value loses its frame even though the check
    // below only ever sets marks.
    ClearErrorMark(m_pEditDegasserTemp);
    return CheckFluidTemperature(m_pEditDegasserTemp, Text(kIdsDegasserTemp), collect, eKeyDegasserTemp);
}

bool CDlgIndSelPMPanelBase::CheckMakeUpWaterTemp(bool collect)
{
    if (!m_pCallbacks || !m_pCallbacks->IsWaterMakeUpSelected())
        return true;
    ClearErrorMark(m_pEditMakeUpTemp);
    return CheckFluidTemperature(m_pEditMakeUpTemp, Text(kIdsMakeUpTemp), collect, eKeyMakeUpTemp);
}

void CDlgIndSelPMPanelBase::CheckUnreadableTexts()
{
    for (const SCheckedEdit& checked : m_vecCheckedEdits) {
        CExtEdit* edit = checked.edit;
        // A hidden or greyed edit does not count. isVisibleTo asks whether the edit would show if
        // the panel did, so the check also works while the panel itself is not on screen.
        if (!edit->isEnabled() || !edit->isVisibleTo(this) || checked.key == 0)
            continue;
        double number = 0;
        const QString text = edit->text();
        // The edit keeps its previous value for such a text: the input would get a stale one.
        const bool readable = CNumString::ReadNumber(text, number) != PARSE_INVALID;
        // For an unreadable text this converts a meaningless number, which is harmless because
        // readable is tested before si is used.
        const double si = ConvertUserToSI(edit->m_iPhysType, number);
        if (readable && edit->IsInRange(si))
            continue;
        QString message;
        const auto* label = qobject_cast<const QLabel*>(GetDlgItem(checked.labelId));
        const QString name = SentenceLabel(label ? label->text() : QString());
        // With a range of 0 to 10, a typed 12 is reported as above the highest value, -1 as below
        // the lowest and "abc" as not a number. The negated comparison also sends a rejected value
        // equal to the maximum, or one that is no number after conversion, to the first message.
        if (readable && !(si < edit->m_dMax))
            FormatStringById3(message, kIdsAboveHighest, name, text,
                              FormatPhysValue(edit->m_iPhysType, edit->m_dMax, true, -1, -1, true));
        else
            FormatStringById2(message, readable ? kIdsBelowLowest : kIdsNotANumber, name, text);
        MarkError(edit, message, true, checked.key);
    }
}

bool CDlgIndSelPMPanelBase::VerifyInputs(CPMInputUser* input)
{
    // The input is only tested for null here. Its problems are expected in m_vecProblems, where
    // the derived panel has put them with CheckInputs.
    if (!input)
        return false;
    CheckDegasserTemp(true);
    CheckMakeUpWaterTemp(true);
    ClearErrorMark(m_pEditNetworkPressure);
    for (const auto& [kind, field] : m_vecProblems)
        if (kind == CPMInputUser::eMissingValue && field == CPMInputUser::eFieldNetworkPressure) {
            AddError(eKeyNetworkPressure, Text(kIdsNetworkPressureMissing));
            // The line is already in the error map, so this call only sets frame and tip.
            MarkError(m_pEditNetworkPressure, Text(kIdsNetworkPressureMissing), false, eKeyNetworkPressure);
        }
    // This runs last on purpose: for a text that cannot be used, its message replaces the one an
    // earlier check derived from the edit's previous value.
    CheckUnreadableTexts();
    if (m_mapErrors.empty())
        return true;
    QString text = Text(kIdsErrorsDetected);
    // Each message already begins with its own line break and dash from AddError.
    for (const auto& [key, message] : m_mapErrors)
        text += message;
    update();
    // Without the application object no box appears, but the result is still false.
    if (QORApp)
        QORApp->MessageBoxText(QString(), text, MB_OK);
    return false;
}

// ---- The owner's operations ----------------------------------------------------------------

bool CDlgIndSelPMPanelBase::FillInputUser(CPMInputUser* input)
{
    if (!input)
        return false;
    // Without a project fluid the input keeps the fluid it already has.
    if (const CWaterChar* wc = GetProjectWC())
        input->SetFluid(*wc);
    if (input->GetDegassing() == 1)
        input->SetDegasserMaxTemp(EditValue(m_pEditDegasserTemp));
    // Any ID other than "WMUP_TYPE_NONE" counts as a make-up, an empty one included. The type and
    // the degassing flag are only read here, so they must be set in the input beforehand.
    if (input->GetWaterMakeUpTypeID() != QLatin1String("WMUP_TYPE_NONE")) {
        input->SetWaterNetworkStaticPressure(EditValue(m_pEditNetworkPressure));
        input->SetWaterMakeUpTemp(EditValue(m_pEditMakeUpTemp));
    }
    return true;
}

bool CDlgIndSelPMPanelBase::LoadFromInputUser(CPMInputUser* input)
{
    if (!input)
        return false;
    // The groups are enabled or greyed to match the input, but not hidden or moved; that is left
    // to the two show functions. An unselected group keeps its old values.
    m_bDegassingShown = input->GetDegassing() == 1;
    m_pGroupDegassing->EnableBox(m_bDegassingShown, true);
    if (m_bDegassingShown)
        SetEditValue(m_pEditDegasserTemp, input->GetDegasserMaxTemp());
    m_bWaterMakeUpShown = input->GetWaterMakeUpTypeID() != QLatin1String("WMUP_TYPE_NONE");
    m_pGroupWaterMakeUp->EnableBox(m_bWaterMakeUpShown, true);
    if (m_bWaterMakeUpShown) {
        SetEditValue(m_pEditNetworkPressure, input->GetWaterNetworkStaticPressure());
        SetEditValue(m_pEditMakeUpTemp, input->GetWaterMakeUpTemp());
    }
    return true;
}

void CDlgIndSelPMPanelBase::ResetToDefaults()
{
    if (!m_pTechParams)
        return;
    ClearErrorMark(nullptr);
    SetHelpToolTips(nullptr);
    // The degasser temperature gets no default here, since it depends on the supply temperature;
    // CDlgIndSelPMNo, for one, sets it itself.
    SetEditValue(m_pEditMakeUpTemp, m_pTechParams->GetValue(CDS_TechnicalParameter::ePMMakeUpWaterT));
    SetEditValue(m_pEditNetworkPressure, m_pTechParams->GetValue(CDS_TechnicalParameter::ePMWaterNetworkPressure));
}

qint64 CDlgIndSelPMPanelBase::OnNewDocument()
{
    // The pointers must be renewed first, so that whatever follows, including a derived panel's
    // defaults, uses the new project.
    TakeDatabases();
    ClearErrorMark(nullptr);
    SetHelpToolTips(nullptr);
    // Only the base's edits are refreshed by this qualified call; a derived panel has to update
    // its own afterwards.
    CDlgIndSelPMPanelBase::OnUnitChange();
    return 0;
}

qint64 CDlgIndSelPMPanelBase::OnTechParamChange()
{
    // Results found with the old parameters no longer hold, so they are cleared and can no longer
    // be selected.
    if (m_pCallbacks) {
        m_pCallbacks->ClearResults();
        m_pCallbacks->EnableSelectButton(false);
    }
    OnWaterChange(2);
    return 0;
}

qint64 CDlgIndSelPMPanelBase::OnUnitChange()
{
    const CUnitDatabase* units = GetUnitDB();
    const std::pair<int, int> labels[] = {
        {IDC_UNITDEGASSERTEMP, PHYS_TEMP}, {IDC_UNITMAKEUPTEMP, PHYS_TEMP}, {IDC_UNITNETWORKPRESSURE, PHYS_PRESSURE}};
    // Without a unit database the labels keep their texts, while the quantities and limits below
    // are still set.
    for (auto [id, quantity] : labels)
        if (auto* label = qobject_cast<QLabel*>(GetDlgItem(id)); label && units)
            label->setText(units->GetDefaultUnitName(quantity));
    SetQuantity(m_pEditDegasserTemp, PHYS_TEMP, EPMInput::eTemperature);
    SetQuantity(m_pEditMakeUpTemp, PHYS_TEMP, EPMInput::eTemperature);
    SetQuantity(m_pEditNetworkPressure, PHYS_PRESSURE, EPMInput::ePressure);
    return 0;
}

void CDlgIndSelPMPanelBase::OnEditChange()
{
    // Rows can change before an owner is attached, so a missing owner is no error.
    if (!m_pCallbacks)
        return;
    m_pCallbacks->ClearResults();
    m_pCallbacks->EnableSelectButton(false);
}

// Selecting the whole text on focus is the edits' own behaviour (CExtEdit::m_bSelectAllOnFocus).
void CDlgIndSelPMPanelBase::OnEnSetFocusDegasserTemp() {}

void CDlgIndSelPMPanelBase::OnEnSetFocusStaticPressure() {}

// Remembers the value on entry so that leaving the edit unchanged does not trigger a check.
void CDlgIndSelPMPanelBase::OnEnSetFocusMakeUpTemp() { m_dMakeUpTempAtFocus = m_pEditMakeUpTemp->m_dValue; }

// Checked at every focus loss, changed or not; the result only marks the edit and opens no message
// box.
void CDlgIndSelPMPanelBase::OnEnKillFocusDegasserTemp() { CheckDegasserTemp(false); }

// Leaving the edit only removes the mark; whether the pressure is still missing is decided at the
// next VerifyInputs.
void CDlgIndSelPMPanelBase::OnEnKillFocusStaticPressure() { ClearErrorMark(m_pEditNetworkPressure); }

void CDlgIndSelPMPanelBase::OnEnKillFocusMakeUpTemp()
{
    // EditValue takes over a text that has not been read yet. The exact comparison is enough,
    // because an untouched edit still holds the very same number.
    if (EditValue(m_pEditMakeUpTemp) != m_dMakeUpTempAtFocus)
        CheckMakeUpWaterTemp(false);
}

// ---- Groups --------------------------------------------------------------------------------

void CDlgIndSelPMPanelBase::ResizePanel(int bottom)
{
    // The bottom edge is given in the coordinates of m_rectClient, so its top is subtracted to get
    // the height.
    resize(width(), bottom - m_rectClient.top());
    update();
}

void CDlgIndSelPMPanelBase::ShowDegassingGroup(bool show, bool makeUpShown)
{
    m_pGroupDegassing->EnableBox(show, true);
    m_pEditDegasserTemp->ResetDrawBorder();
    m_bDegassingShown = show;
    if (GetApplicationType() == 5)
        return; // the no-PM panel only greys its groups
    // The edit is disabled after EnableBox, even when the group is being shown. While it is
    // disabled, CheckUnreadableTexts passes over it.
    m_pEditDegasserTemp->setEnabled(false);
    m_pGroupDegassing->ShowGroup(show ? CXGroupBox::SW_SHOWNORMAL : CXGroupBox::SW_HIDE, true);
    // When the degassing group disappears, the make-up group moves up into its place.
    const QRect& place = show ? m_rectWaterMakeUp : m_rectDegassing;
    m_pGroupWaterMakeUp->MoveBox(place.x(), place.y());
    // With the degassing group at 100, the make-up group at 160 and a panel height of 250, the gap
    // is 60. The bottom is then 250 with both groups, 190 with the make-up alone, 160 with the
    // degassing alone and 100 with neither.
    const int gap = m_rectWaterMakeUp.top() - m_rectDegassing.top();
    const int bottom = (makeUpShown ? m_rectClient.top() + m_rectClient.height() : m_rectWaterMakeUp.top())
                       - (show ? 0 : gap);
    ResizePanel(bottom);
}

void CDlgIndSelPMPanelBase::ShowWaterMakeUpGroup(bool show, bool degassingShown)
{
    m_pGroupWaterMakeUp->EnableBox(show, true);
    m_pEditNetworkPressure->ResetDrawBorder();
    m_pEditMakeUpTemp->ResetDrawBorder();
    m_bWaterMakeUpShown = show;
    if (GetApplicationType() == 5)
        return;
    m_pGroupWaterMakeUp->ShowGroup(show ? CXGroupBox::SW_SHOWNORMAL : CXGroupBox::SW_HIDE, true);
    // A hidden group is not moved; it gets its place when it is shown again, depending on whether
    // the degassing group is there above it.
    if (show) {
        const QRect& place = degassingShown ? m_rectWaterMakeUp : m_rectDegassing;
        m_pGroupWaterMakeUp->MoveBox(place.x(), place.y());
    }
    // The same calculation as in ShowDegassingGroup with the roles exchanged, so both functions
    // arrive at the same height whichever is called last.
    const int gap = m_rectWaterMakeUp.top() - m_rectDegassing.top();
    const int bottom = (show ? m_rectClient.top() + m_rectClient.height() : m_rectWaterMakeUp.top())
                       - (degassingShown ? 0 : gap);
    ResizePanel(bottom);
}

// ---- Keys and focus ------------------------------------------------------------------------

void CDlgIndSelPMPanelBase::FocusNeighbour(CExtEdit* edit, bool down)
{
    const QList<QWidget*> stops = PanelTabStops();
    const qsizetype at = stops.indexOf(edit);
    const qsizetype next = down ? at + 1 : at - 1;
    // An edit that is not a tab stop gives -1 and must be refused explicitly, as going down from
    // it would otherwise reach the first stop.
    if (at < 0 || next < 0 || next >= stops.size())
        return; // no wrap-around
    QWidget* target = stops[next];
    // Both rectangles are mapped to the panel, since a stop may sit inside another child widget.
    const QRect own(edit->mapTo(this, QPoint(0, 0)), edit->size());
    const QRect other(target->mapTo(this, QPoint(0, 0)), target->size());
    // The next stop in tab order may lie in the wrong direction, and then the focus stays. From an
    // edit at 100 to 120, Down accepts a stop on the same line or below but refuses one at 40 to
    // 60.
    if (down ? other.bottom() > own.top() : other.top() < own.bottom())
        target->setFocus(Qt::TabFocusReason);
}

void CDlgIndSelPMPanelBase::OnSpecialKey(CExtEdit* edit, int key)
{
    if (!m_pCallbacks)
        return;
    if (key == Qt::Key_Return) {
        // The focus leaves the edit before the queued Suggest runs, so focus-loss handling comes
        // first.
        m_pCallbacks->FocusSuggestButton();
        // Suggest runs once the key has been handled, as a posted button click would.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The owner is tested again because it may be gone by the time the call is
                // delivered. Qt drops the call if the panel is destroyed first.
                if (m_pCallbacks)
                    m_pCallbacks->Suggest();
            },
            Qt::QueuedConnection);
    } else if (key == Qt::Key_Down || key == Qt::Key_Up) {
        FocusNeighbour(edit, key == Qt::Key_Down);
    }
}

namespace {

// The owner's tab stops through its own helper.
class COwnerTabStops : public CDlgSelectionTabHelper {
public:
    using CDlgSelectionTabHelper::CDlgSelectionTabHelper;
    using CDlgSelectionTabHelper::TabStops;
};

} // namespace

bool CDlgIndSelPMPanelBase::OnTabOut(bool forward)
{
    // False lets the caller continue with the normal tab order; true means the key is used up,
    // even where no control could take the focus.
    if (!m_pCallbacks)
        return false;
    // Only forward tabbing stops at the linked view, and only while it is visible and has content;
    // otherwise the owner's controls are next.
    if (forward) {
        CRViewSSelSS* view = m_pCallbacks->GetLinkedRView();
        if (view && view->isVisible() && !view->IsEmpty()) {
            view->setFocus();
            view->SetFocusFromDialog(true);
            return true;
        }
    }
    QWidget* owner = m_pCallbacks->GetOwnerWindow();
    if (!owner)
        return true;
    // The owner gets the focus first, so that it leaves the panel even when no stop remains below.
    owner->setFocus();
    // The owner's own controls: its stops inside this panel would lead straight back here.
    QList<QWidget*> stops = COwnerTabStops(owner).TabStops(0);
    stops.removeIf([this](QWidget* w) { return w == this || isAncestorOf(w); });
    // Forward continues at the owner's first control, backward at its last.
    if (!stops.isEmpty())
        (forward ? stops.first() : stops.last())->setFocus(Qt::TabFocusReason);
    return true;
}

bool CDlgIndSelPMPanelBase::focusNextPrevChild(bool next)
{
    const QList<QWidget*> stops = PanelTabStops();
    QWidget* focus = QApplication::focusWidget();
    // Only the panel's outermost stop leads out. The test for an empty list has to come first,
    // because first and last need at least one element.
    if (!stops.isEmpty() && focus == (next ? stops.last() : stops.first()) && OnTabOut(next))
        return true;
    return CDialogExt::focusNextPrevChild(next);
}

void CDlgIndSelPMPanelBase::OnEditFocus(CExtEdit* edit, bool in)
{
    // Edits added by a derived panel match none of these and are passed over, so such a panel has
    // to handle their focus itself.
    if (edit == m_pEditDegasserTemp)
        in ? OnEnSetFocusDegasserTemp() : OnEnKillFocusDegasserTemp();
    else if (edit == m_pEditNetworkPressure)
        in ? OnEnSetFocusStaticPressure() : OnEnKillFocusStaticPressure();
    else if (edit == m_pEditMakeUpTemp)
        in ? OnEnSetFocusMakeUpTemp() : OnEnKillFocusMakeUpTemp();
}

bool CDlgIndSelPMPanelBase::eventFilter(QObject* watched, QEvent* e)
{
    // Only edits that are direct children of the panel are handled, which is how AddEditRow
    // creates them.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
        if (auto* edit = qobject_cast<CExtEdit*>(watched); edit && edit->parentWidget() == this)
            OnEditFocus(edit, e->type() == QEvent::FocusIn);
    // The event is observed, not consumed, so the edit still does its own focus handling.
    return CDialogExt::eventFilter(watched, e);
}

bool CDlgIndSelPMPanelBase::event(QEvent* e)
{
    // Qt events that carry no window message go straight to the base dialog.
    CWindowMessage* m = AsWindowMessage(e);
    if (!m)
        return CDialogExt::event(e);
    switch (m->Message()) {
    case WM_USER_UNITCHANGE:
        // The handlers are called unqualified, so an override in the derived panel answers the
        // message. Its return value goes back to the sender through Result.
        m->Result = OnUnitChange();
        return true;
    case WM_USER_WATERCHANGE:
        m->Result = OnWaterChange(m->WParam());
        return true;
    case WM_USER_NEWDOCUMENT:
        m->Result = OnNewDocument();
        return true;
    case WM_USER_TECHPARCHANGE:
        m->Result = OnTechParamChange();
        return true;
    case WM_USER_PIPECHANGE:
        m->Result = OnPipeChange();
        return true;
    default:
        return CDialogExt::event(e);
    }
}
