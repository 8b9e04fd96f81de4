// The pipes page: target and maximum linear Dp and velocity, the target velocity optional.

#include "dialogs/techparam/tppagegeneral.h"

#include "core/appservices.h"
#include "core/numformat.h"
#include "core/units.h"
#include "platform/ui/winmessage.h"
#include "ui/extedit.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <cfloat>

CDlgTPPagePipes::CDlgTPPagePipes() : CDlgTPPage(349)
{
    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
    m_pTargDp = AddEditRow(grid, 0, 1473, IDC_EDIT_TARGDP, 1056, PHYS_LINDP);
    m_pMaxDp = AddEditRow(grid, 1, 1474, IDC_EDIT_MAXDP, 1061, PHYS_LINDP);
    // The target velocity's label is its check box.
    m_pVtargUsed = new QCheckBox(this);
    SetDlgCtrlID(m_pVtargUsed, IDC_CHECK_VTARG);
    grid->addWidget(m_pVtargUsed, 2, 0);
    m_pTargVel = new CExtEdit(this);
    SetDlgCtrlID(m_pTargVel, IDC_EDIT_TARGVEL);
    ConfigureEdit(m_pTargVel, PHYS_VELOCITY, -DBL_MAX, DBL_MAX);
    grid->addWidget(m_pTargVel, 2, 1);
    auto* unit = new QLabel(this);
    SetDlgCtrlID(unit, 1165);
    grid->addWidget(unit, 2, 2);
    m_pMaxVel = AddEditRow(grid, 3, 1475, IDC_EDIT_MAXVEL, 1166, PHYS_VELOCITY);
    for (CExtEdit* e : {m_pTargDp, m_pMaxDp, m_pTargVel, m_pMaxVel})
        e->installEventFilter(this);
    connect(m_pVtargUsed, &QCheckBox::clicked, this, [this](bool on) {
        m_iPipeVtargUsed = on ? 1 : 0;
        EnableTargetVelocity();
    });
}

CExtEdit* CDlgTPPagePipes::GetEdit(int id) const
{
    for (CExtEdit* e : {m_pTargDp, m_pMaxDp, m_pTargVel, m_pMaxVel})
        if (GetDlgCtrlID(e) == id)
            return e;
    return nullptr;
}

bool CDlgTPPagePipes::OnInitDialog()
{
    CDlgTPPage::OnInitDialog();
    SetText(1473, 21921);
    SetText(1474, 21922);
    m_pVtargUsed->setText(AppServices().LoadLocalizedString(21923));
    SetText(1475, 21924);
    Init(false);
    return true;
}

void CDlgTPPagePipes::Init(bool fromCatalogue)
{
    const TP* tech = SourceTech(fromCatalogue);
    if (!tech)
        return;
    ShowUnit(1056, PHYS_LINDP);
    ShowUnit(1061, PHYS_LINDP);
    ShowUnit(1165, PHYS_VELOCITY);
    ShowUnit(1166, PHYS_VELOCITY);
    m_dPipeTargDp = tech->GetValue(TP::ePipeTargDp);
    m_dPipeMaxDp = tech->GetValue(TP::ePipeMaxDp);
    m_dPipeTargVel = tech->GetValue(TP::ePipeTargVel);
    m_dPipeMaxVel = tech->GetValue(TP::ePipeMaxVel);
    m_iPipeVtargUsed = tech->GetInt(TP::ePipeVtargUsed) == 1 ? 1 : 0;
    ShowValue(m_pTargDp, m_dPipeTargDp);
    ShowValue(m_pMaxDp, m_dPipeMaxDp);
    ShowValue(m_pTargVel, m_dPipeTargVel);
    ShowValue(m_pMaxVel, m_dPipeMaxVel);
    ShowFlag(m_pVtargUsed, m_iPipeVtargUsed);
    EnableTargetVelocity();
}

void CDlgTPPagePipes::EnableTargetVelocity()
{
    const bool used = m_iPipeVtargUsed == 1;
    m_pTargVel->setEnabled(used);
    if (QLabel* unit = Label(1165))
        unit->setEnabled(used);
}

void CDlgTPPagePipes::Save(const QString& section)
{
    TP* tech = ProjectTech();
    if (IsWindowCreated() && tech) {
        tech->SetValue(TP::ePipeTargDp, m_dPipeTargDp);
        tech->SetValue(TP::ePipeMaxDp, m_dPipeMaxDp);
        tech->SetValue(TP::ePipeTargVel, m_dPipeTargVel);
        tech->SetValue(TP::ePipeMaxVel, m_dPipeMaxVel);
        tech->SetValue(TP::ePipeVtargUsed, m_iPipeVtargUsed);
    }
    WriteKeys(section, {{TP::ePipeTargDp, "PipeTargDp"},
                        {TP::ePipeMaxDp, "PipeMaxDp"},
                        {TP::ePipeTargVel, "PipeTargVel"},
                        {TP::ePipeMaxVel, "PipeMaxVel"},
                        {TP::ePipeVtargUsed, "PipeVtargUsed"}});
}

void CDlgTPPagePipes::OnMaxVelocityLeft()
{
    // An empty or unreadable maximum is Verify's to refuse; it pulls nothing down to 0.
    double v = 0;
    if (ReadEntry(m_pMaxVel, v) != PARSE_VALID)
        return;
    m_dPipeMaxVel = ConvertUserToSI(PHYS_VELOCITY, v);
    if (m_dPipeTargVel > m_dPipeMaxVel) {
        m_dPipeTargVel = m_dPipeMaxVel;
        RewriteEntry(m_pTargVel, ConvertSIToUser(PHYS_VELOCITY, m_dPipeTargVel));
    }
}

bool CDlgTPPagePipes::Verify()
{
    const bool dps = VerifyMinMax(m_pTargDp, m_pMaxDp, false, m_dPipeTargDp, m_dPipeMaxDp, kIdsTargetAboveMax);
    const bool velocities = VerifyVelocities();
    return dps && velocities;
}

bool CDlgTPPagePipes::VerifyVelocities()
{
    const bool used = m_iPipeVtargUsed == 1;
    bool valid = true;
    double target = 0;
    double maximum = 0;
    ReadOrKept(m_pMaxVel, m_dPipeMaxVel, maximum);
    // The target is judged whether it is used or not: it is what the check box brings back.
    if (ReadEntry(m_pTargVel, target) != PARSE_VALID) {
        ShowMessage(kIdsInvalidValue);
        valid = false;
    } else if (used && target > maximum) {
        ShowMessage(kIdsTargetAboveMax);
        valid = false;
    } else {
        RewriteEntry(m_pTargVel, target);
        m_dPipeTargVel = ConvertUserToSI(PHYS_VELOCITY, target);
    }

    ReadOrKept(m_pTargVel, m_dPipeTargVel, target);
    const int r = ReadEntry(m_pMaxVel, maximum);
    if (r == PARSE_EMPTY) {
        ShowMessage(kIdsInvalidValue);
        return false;
    }
    if (r == PARSE_VALID) {
        if (used && target > maximum)
            return false;
        RewriteEntry(m_pMaxVel, maximum);
        m_dPipeMaxVel = ConvertUserToSI(PHYS_VELOCITY, maximum);
    }
    return valid;
}

bool CDlgTPPagePipes::eventFilter(QObject* watched, QEvent* e)
{
    WatchMinMaxFocus(watched, e, m_pTargDp, m_pMaxDp);
    const bool used = m_iPipeVtargUsed == 1;
    const bool in = e->type() == QEvent::FocusIn;
    const bool out = e->type() == QEvent::FocusOut;
    if (watched == m_pMaxVel && out && !used)
        OnMaxVelocityLeft();
    else if ((watched == m_pTargVel || watched == m_pMaxVel) && (in || out) && used)
        CheckMinMaxEdits(m_pTargVel, m_pMaxVel, in);
    return CDlgTPPage::eventFilter(watched, e);
}
