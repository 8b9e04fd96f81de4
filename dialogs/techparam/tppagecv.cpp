// The control valves' page: target authorities, Dp minima and maxima, the two flags.

#include "dialogs/techparam/tppagevalves.h"

#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "ui/extedit.h"

#include <QCheckBox>
#include <cfloat>
#include <QGridLayout>

namespace {
// Authorities are ratios of Dps: at most 1.
constexpr double kMaxAuthority = 1.0;

// The ratio is shown as stored, without a unit conversion. m_dValue takes the exact number, while
// the text is only its formatted form.
void ShowAuthority(CExtEdit* edit, double value)
{
    edit->m_dValue = value;
    edit->SetText(FormatDouble(value, 3, 2, true));
}
} // namespace

CDlgTPPageCv::CDlgTPPageCv() : CDlgTPPage(405)
{
    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(3, 1);
    // Rows 0 to 4 hold the edits and rows 5 and 6 the check boxes; row 7 takes the spare height. A
    // further row has to move this stretch.
    grid->setRowStretch(7, 1);
    m_pAuthor = AddEditRow(grid, 0, 1800, IDC_EDIT_AUTHOR, 0, PHYS_NODIM);
    m_pAuthCstFlow = AddEditRow(grid, 1, 1803, IDC_EDIT_AUTHCSTFLOW, 0, PHYS_NODIM);
    m_pDpOnOff = AddEditRow(grid, 2, 1801, IDC_EDIT_DPONOFF, 1805, PHYS_DIFFPRESS);
    m_pMinDpProp = AddEditRow(grid, 3, 1802, IDC_EDIT_MINDPPROP, 1806, PHYS_DIFFPRESS);
    m_pMaxDpProp = AddEditRow(grid, 4, 1804, IDC_EDIT_MAXDPPROP, 1808, PHYS_DIFFPRESS);
    m_pReynard = AddCheckRow(grid, 5, IDC_CHECK_REYNARD);
    m_pDpCPBand = AddCheckRow(grid, 6, IDC_CHECK_DPCPBAND);
    // Only the proportional minimum and maximum form a pair; the on-off minimum has no counterpart
    // and needs no filter.
    m_pMinDpProp->installEventFilter(this);
    m_pMaxDpProp->installEventFilter(this);
    // clicked comes from the user's action and not from setChecked, so showing a flag in Init does
    // not write back into the members.
    connect(m_pReynard, &QCheckBox::clicked, this, [this](bool on) { m_iCvDefKvReynard = on ? 1 : 0; });
    connect(m_pDpCPBand, &QCheckBox::clicked, this, [this](bool on) { m_iCvUseDpCPBand = on ? 1 : 0; });
}

// Gives null when none of the five edits carries the id.
CExtEdit* CDlgTPPageCv::GetEdit(int id) const
{
    for (CExtEdit* e : {m_pAuthor, m_pAuthCstFlow, m_pDpOnOff, m_pMinDpProp, m_pMaxDpProp})
        if (GetDlgCtrlID(e) == id)
            return e;
    return nullptr;
}

bool CDlgTPPageCv::OnInitDialog()
{
    CDlgTPPage::OnInitDialog();
    SetText(1800, 22928);
    SetText(1803, 22983);
    SetText(1801, 22929);
    SetText(1802, 22930);
    SetText(1804, 22980);
    // The series check box speaks of the coefficient the user sees.
    const bool cv = CreateUnitDB().GetDefaultUnitIndex(PHYS_VALVCOEFF) != 0;
    // A user unit index other than 0 for the valve coefficient selects text 23314, index 0 text
    // 22931. The choice is made once, when the page is initialised.
    m_pReynard->setText(AppServices().LoadLocalizedString(cv ? 23314 : 22931));
    m_pDpCPBand->setText(AppServices().LoadLocalizedString(24005));
    // -DBL_MAX leaves the lower side without a limit of its own; ConfigureEdit already excludes
    // negative entries.
    ConfigureEdit(m_pAuthor, PHYS_NODIM, -DBL_MAX, kMaxAuthority);
    ConfigureEdit(m_pAuthCstFlow, PHYS_NODIM, -DBL_MAX, kMaxAuthority);
    // Needs the database set by the base call above. Without a record DBL_MAX leaves the three Dp
    // edits without an upper limit.
    const TP* tech = ProjectTech();
    const double limit = tech ? tech->GetValue(TP::eCvDpEntryLimit) : DBL_MAX;
    for (CExtEdit* e : {m_pDpOnOff, m_pMinDpProp, m_pMaxDpProp})
        ConfigureEdit(e, PHYS_DIFFPRESS, kMinDp, limit);
    Init(false);
    return true;
}

void CDlgTPPageCv::Init(bool fromCatalogue)
{
    const TP* tech = SourceTech(fromCatalogue);
    if (!tech)
        return;
    // All seven fields are copied before anything is shown, so the controls below display the
    // page's copy and not the record.
    m_dCvMinAuthor = tech->GetValue(TP::eCvMinAuthor);
    m_dCvMinAuthCstFlow = tech->GetValue(TP::eCvMinAuthCstFlow);
    m_dCvMinDpOnOff = tech->GetValue(TP::eCVMinDpOnoff);
    m_dCvMinDpProp = tech->GetValue(TP::eCVMinDpProp);
    m_dCvMaxDpProp = tech->GetValue(TP::eCVMaxDpProp);
    m_iCvDefKvReynard = tech->GetInt(TP::eCVDefKvReynard);
    m_iCvUseDpCPBand = tech->GetInt(TP::eCvUseDpCPBand);
    ShowUnit(1805, PHYS_DIFFPRESS);
    ShowUnit(1806, PHYS_DIFFPRESS);
    ShowUnit(1808, PHYS_DIFFPRESS);
    ShowAuthority(m_pAuthor, m_dCvMinAuthor);
    ShowAuthority(m_pAuthCstFlow, m_dCvMinAuthCstFlow);
    // Only the lower limit is renewed here. The upper one stays as OnInitDialog took it from the
    // project's record, also when the catalogue's defaults are loaded.
    for (CExtEdit* e : {m_pDpOnOff, m_pMinDpProp, m_pMaxDpProp})
        e->m_dMin = kMinDp;
    ShowValue(m_pDpOnOff, m_dCvMinDpOnOff);
    ShowValue(m_pMinDpProp, m_dCvMinDpProp);
    ShowValue(m_pMaxDpProp, m_dCvMaxDpProp);
    ShowFlag(m_pReynard, m_iCvDefKvReynard);
    ShowFlag(m_pDpCPBand, m_iCvUseDpCPBand);
}

void CDlgTPPageCv::Save(const QString& section)
{
    TP* tech = ProjectTech();
    // The record changes only for a page that was opened. The copy of an unopened page has not
    // been loaded by OnInitDialog and would overwrite the project's values.
    if (IsWindowCreated() && tech) {
        tech->SetValue(TP::eCvMinAuthor, m_dCvMinAuthor);
        tech->SetValue(TP::eCvMinAuthCstFlow, m_dCvMinAuthCstFlow);
        tech->SetValue(TP::eCVMinDpOnoff, m_dCvMinDpOnOff);
        tech->SetValue(TP::eCVMinDpProp, m_dCvMinDpProp);
        tech->SetValue(TP::eCVMaxDpProp, m_dCvMaxDpProp);
        tech->SetValue(TP::eCVDefKvReynard, m_iCvDefKvReynard);
        tech->SetValue(TP::eCvUseDpCPBand, m_iCvUseDpCPBand);
    }
    // The new-project reader spells four of these names in other letter cases ("CVMinDpProp");
    // the settings layer takes them as the same values.
    WriteKeys(section, {{TP::eCvMinAuthor, "CvMinAuthor"},
                        {TP::eCvMinAuthCstFlow, "CvMinAuthCstFlow"},
                        {TP::eCVMinDpOnoff, "CvMinDpOnOff"},
                        {TP::eCVMinDpProp, "CvMinDpProp"},
                        {TP::eCVMaxDpProp, "CvMaxDpProp"},
                        {TP::eCVDefKvReynard, "CvDefKvReynard"},
                        {TP::eCvUseDpCPBand, "CvUseDpCPBand"}});
}

// Every step runs, also after an earlier one failed, so several messages may follow each other.
bool CDlgTPPageCv::Verify()
{
    // Both results go into locals first; calling the two functions directly around && would skip
    // the Dps after a refused authority.
    const bool authorities = VerifyAuthorities();
    const bool dps = VerifyDps();
    return authorities && dps;
}

bool CDlgTPPageCv::VerifyAuthorities()
{
    // VerifyEntry stores an accepted number at once, so one authority can be updated although the
    // other is refused. The locals make sure both edits are examined.
    const bool variable = VerifyEntry(m_pAuthor, m_dCvMinAuthor);
    const bool constant = VerifyEntry(m_pAuthCstFlow, m_dCvMinAuthCstFlow);
    return variable && constant;
}

bool CDlgTPPageCv::VerifyDps()
{
    bool valid = true;
    // Reused by the three reads below; it is used only after PARSE_VALID.
    double v = 0;
    // The on-off minimum keeps the text as typed.
    int r = ReadEntry(m_pDpOnOff, v);
    // PARSE_INVALID matches neither branch: the member keeps its last SI value and the check does
    // not fail.
    if (r == PARSE_EMPTY) {
        ShowMessage(kIdsInvalidValue);
        valid = false;
    } else if (r == PARSE_VALID) {
        // The entry is in the user's unit while the copy is in Pa: 5 typed in kPa is stored as
        // 5000.
        m_dCvMinDpOnOff = ConvertUserToSI(PHYS_DIFFPRESS, v);
    }
    // The proportional minimum is judged against the maximum accepted so far.
    r = ReadEntry(m_pMinDpProp, v);
    if (r == PARSE_EMPTY) {
        ShowMessage(kIdsInvalidValue);
        valid = false;
    } else if (r == PARSE_VALID) {
        const double si = ConvertUserToSI(PHYS_DIFFPRESS, v);
        // Example: with an accepted maximum of 50000 Pa, a minimum of 60000 is refused even if the
        // maximum edit already shows 80000. The maximum is then still stored below, so a second
        // Verify accepts the minimum. Equal values pass.
        if (si > m_dCvMaxDpProp) {
            ShowMessage(kIdsMinAboveMax);
            valid = false;
        } else {
            m_dCvMinDpProp = si;
        }
    }
    // Compared with the minimum as it stands after the step above. From a stored pair of 5000 and
    // 50000 Pa, entries of 20000 and 10000 store the minimum, refuse the maximum and leave 20000
    // and 50000, so the stored pair stays in order.
    r = ReadEntry(m_pMaxDpProp, v);
    if (r == PARSE_EMPTY) {
        ShowMessage(kIdsInvalidValue);
        return false;
    }
    if (r == PARSE_VALID) {
        const double si = ConvertUserToSI(PHYS_DIFFPRESS, v);
        if (si < m_dCvMinDpProp) {
            ShowMessage(kIdsMinAboveMax);
            return false;
        }
        m_dCvMaxDpProp = si;
    }
    // Still false when the on-off or the proportional minimum was refused, although the maximum
    // was accepted.
    return valid;
}

bool CDlgTPPageCv::eventFilter(QObject* watched, QEvent* e)
{
    // The on-off edit is not passed on, as it takes no part in the comparison.
    WatchMinMaxFocus(watched, e, m_pMinDpProp, m_pMaxDpProp);
    return CDlgTPPage::eventFilter(watched, e);
}
