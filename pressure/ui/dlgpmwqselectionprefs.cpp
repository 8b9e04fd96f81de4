#include "pressure/ui/dlgpmwqselectionprefs.h"

#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "platform/ui/winmessage.h"
#include "pressure/select/selectpmlist.h"
#include "ui/extcombobox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {
constexpr int kIdsPrefsCaption = 24254; // "Pressurisation & Water Quality selection preferences"
constexpr int kIdsPrefsOk = 21932;
constexpr int kIdsPrefsCancel = 21933;
constexpr int kIdsRedundancyLabel = 24257; // "Redundancy:"

using PrefsOf = CPMWQPrefs;
using PrefsDlg = CDlgPMWQSelectionPrefs;

// The groups in their order, each with its caption and its check boxes (control, text, preference).
struct SPrefsCheck {
    int control;
    int textId;
    int pref;
};
struct SPrefsGroup {
    int control;
    int textId;
    std::vector<SPrefsCheck> checks;
};
const std::vector<SPrefsGroup>& PrefsGroups()
{
    static const std::vector<SPrefsGroup> groups = {
        {PrefsDlg::IDC_GROUPGENERAL, 24255, {{PrefsDlg::IDC_CHECKCOMBINED, 24256, PrefsOf::ePrefCombinedFunctions}}},
        {PrefsDlg::IDC_GROUPPUMP, 24395, {{PrefsDlg::IDC_CHECKBUFFERVESSEL, 24396, PrefsOf::ePrefPumpBufferVessel}}},
        {PrefsDlg::IDC_GROUPCOMPRESSOR,
         24258,
         {{PrefsDlg::IDC_CHECKINTCOATING, 24259, PrefsOf::ePrefCompressorInternalCoating},
          {PrefsDlg::IDC_CHECKEXTAIR, 24260, PrefsOf::ePrefCompressorExternalAir}}},
        {PrefsDlg::IDC_GROUPDEGASSING,
         24261,
         {{PrefsDlg::IDC_CHECKINSULATED, 24262, PrefsOf::ePrefDegassingCooling},
          {PrefsDlg::IDC_CHECKECOAUTO, 24263, PrefsOf::ePrefDegassingEcoAuto},
          {PrefsDlg::IDC_CHECKPENDRIK, 24264, PrefsOf::ePrefDegassingPendrik}}},
        {PrefsDlg::IDC_GROUPMAKEUP,
         24265,
         {{PrefsDlg::IDC_CHECKBREAKTANK, 24266, PrefsOf::ePrefWaterMakeUpBreakTank},
          {PrefsDlg::IDC_CHECKDUTYSTANDBY, 24267, PrefsOf::ePrefWaterMakeUpDutyStandBy}}},
    };
    return groups;
}
} // namespace

CDlgPMWQSelectionPrefs::CDlgPMWQSelectionPrefs(CPMWQPrefs* prefs, QWidget* parent)
    : CDialogExt(kTemplateId, parent), m_pPrefs(prefs)
{
    if (m_pPrefs)
        m_Original.CopyFrom(m_pPrefs);
    CreateControls();
}

CDlgPMWQSelectionPrefs::~CDlgPMWQSelectionPrefs() = default;

void CDlgPMWQSelectionPrefs::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    for (const SPrefsGroup& g : PrefsGroups()) {
        auto* box = new QGroupBox(this);
        SetDlgCtrlID(box, g.control);
        auto* rows = new QVBoxLayout(box);
        for (const SPrefsCheck& c : g.checks) {
            auto* check = new QCheckBox(box);
            SetDlgCtrlID(check, c.control);
            rows->addWidget(check);
            m_Checks[size_t(c.pref)] = check;
        }
        // The redundancy choice belongs to the general group, under its check box.
        if (g.control == IDC_GROUPGENERAL) {
            auto* line = new QHBoxLayout;
            auto* label = new QLabel(box);
            SetDlgCtrlID(label, IDC_STATICREDUNDANCY);
            m_pRedundancy = new CExtComboBox(box);
            SetDlgCtrlID(m_pRedundancy, IDC_COMBOREDUNDANCY);
            line->addWidget(label);
            line->addWidget(m_pRedundancy, 1);
            rows->addLayout(line);
        }
        layout->addWidget(box);
    }
    auto* buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_pCancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    SetDlgCtrlID(m_pOk, 1);
    SetDlgCtrlID(m_pCancel, 2);
    m_pOk->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QCheckBox* CDlgPMWQSelectionPrefs::GetCheckBox(int n) const
{
    return n >= 0 && n < CPMWQPrefs::ePrefCount ? m_Checks[size_t(n)] : nullptr;
}

bool CDlgPMWQSelectionPrefs::OnInitDialog()
{
    CDialogExt::OnInitDialog();
    if (!m_pPrefs)
        return false;
    SetTitleById(kIdsPrefsCaption);
    for (const SPrefsGroup& g : PrefsGroups()) {
        if (auto* box = qobject_cast<QGroupBox*>(GetDlgItem(g.control)))
            box->setTitle(PMText(g.textId));
        for (const SPrefsCheck& c : g.checks)
            SetDlgItemTextById(c.control, c.textId);
    }
    SetDlgItemTextById(IDC_STATICREDUNDANCY, kIdsRedundancyLabel);
    m_pOk->setText(PMText(kIdsPrefsOk));
    m_pCancel->setText(PMText(kIdsPrefsCancel));
    // The disabled bytes are the ribbon's business: every box here stays enabled.
    for (int n = 0; n < CPMWQPrefs::ePrefCount; ++n)
        if (QCheckBox* check = GetCheckBox(n))
            check->setChecked(m_pPrefs->GetPrefValue(n));
    FillRedundancyCombo();
    return true;
}

void CDlgPMWQSelectionPrefs::FillRedundancyCombo()
{
    CTable* table = PMCatalogueTable(QStringLiteral("PMREDUNDANCY_TAB"));
    if (!table || !m_pRedundancy || !m_pPrefs)
        return;
    m_pRedundancy->clear();
    int selected = 0;
    for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext()) {
        auto* entry = dynamic_cast<CDB_StringID*>(p->MP);
        if (!entry)
            continue;
        m_pRedundancy->addItem(entry->GetString(), QVariant::fromValue(static_cast<void*>(entry)));
        // Both redundancy values set match two entries: the later one wins.
        if (m_pPrefs->IsRedundancy(entry->GetIDPtr().ID))
            selected = m_pRedundancy->count() - 1;
    }
    if (m_pRedundancy->count() > 0)
        m_pRedundancy->setCurrentIndex(selected);
}

void CDlgPMWQSelectionPrefs::accept()
{
    if (m_pPrefs) {
        m_pPrefs->SetPrefValue(CPMWQPrefs::ePrefCombinedFunctions, m_Checks[CPMWQPrefs::ePrefCombinedFunctions]->isChecked());
        const IDPTR entry = m_pRedundancy->GetCBCurSelIDPtr();
        if (!entry.ID.isEmpty())
            m_pPrefs->SetRedundancyID(entry.ID);
        for (int n = CPMWQPrefs::ePrefPumpBufferVessel; n < CPMWQPrefs::ePrefCount; ++n)
            m_pPrefs->SetPrefValue(n, m_Checks[size_t(n)]->isChecked());
        for (int n = 0; n < CPMWQPrefs::ePrefCount; ++n)
            if (m_pPrefs->GetPrefValue(n) != m_Original.GetPrefValue(n))
                m_iModified = 1;
    }
    QDialog::accept();
}

int CDlgPMWQSelectionPrefs::DoModal()
{
    if (!OnInitDialog())
        return IDCANCEL;
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
