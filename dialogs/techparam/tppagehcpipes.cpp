// The default pipe series of the hydronic calculation and the safety factor on pipe pressure drops.

#include "dialogs/techparam/tppagehc.h"
#include "dialogs/techparam/tppagehcshared.h"

#include "core/appservices.h"
#include "core/database.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "platform/settings.h"
#include "platform/ui/winmessage.h"
#include "project/prjparams.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"
#include "ui/listfill.h"
#include "ui/mytooltipctrl.h"
#include "ui/numedit.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>

#include <cfloat>
#include <cmath>
#include <iterator>

namespace {
struct SHCSeriesRow {
    int comboId;
    int labelId;
    int textId;
    int slot;
};
const SHCSeriesRow kHCSeriesRows[3] = {
    {CDlgTPPageHCPipes::IDC_COMBO_CIRC, 1846, 22978, CPrjParams::PipeCircSerieID},
    {CDlgTPPageHCPipes::IDC_COMBO_DISTSUPPLY, 1847, 22979, CPrjParams::PipeDistSupplySerieID},
    {CDlgTPPageHCPipes::IDC_COMBO_DISTRETURN, 1848, 23617, CPrjParams::PipeDistReturnSerieID},
};

// The margin in % of a factor on pressure drops: (factor - 1) x 100.
double HCMarginOf(double factor) { return (factor - 1) * 100; }
} // namespace

CDlgTPPageHCPipes::CDlgTPPageHCPipes() : CDlgCtrlPropPage(345)
{
    const CAppServices& app = AppServices();
    SetTitle(app.LoadLocalizedString(23708));
    SetHeading(app.LoadLocalizedString(22977));
    auto* grid = new QGridLayout(this);
    for (size_t i = 0; i < std::size(kHCSeriesRows); ++i) {
        auto* label = new QLabel(this);
        SetDlgCtrlID(label, kHCSeriesRows[i].labelId);
        auto* combo = new CExtComboBox(this);
        SetDlgCtrlID(combo, kHCSeriesRows[i].comboId);
        combo->setMinimumWidth(180);
        label->setBuddy(combo);
        grid->addWidget(label, int(i), 0);
        grid->addWidget(combo, int(i), 1, 1, 2);
        m_pCombos[i] = combo;
        connect(combo, &QComboBox::currentIndexChanged, this, [this, i, combo](int index) {
            if (const void* data = index >= 0 ? GetItemData(combo, index) : nullptr)
                m_IDs[i] = HCEntryID(data);
        });
    }
    auto* label = new QLabel(this);
    SetDlgCtrlID(label, 1476);
    m_pMargin = new CExtEdit(this);
    SetDlgCtrlID(m_pMargin, IDC_EDIT_MARGIN);
    auto* percent = new QLabel(QStringLiteral("%"), this);
    SetDlgCtrlID(percent, 1168);
    grid->addWidget(label, 3, 0);
    grid->addWidget(m_pMargin, 3, 1);
    grid->addWidget(percent, 3, 2);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
    m_pMargin->installEventFilter(this);
}

CExtComboBox* CDlgTPPageHCPipes::GetCombo(int id) const
{
    for (CExtComboBox* c : m_pCombos)
        if (GetDlgCtrlID(c) == id)
            return c;
    return nullptr;
}

bool CDlgTPPageHCPipes::OnInitDialog()
{
    CDlgCtrlPropPage::OnInitDialog();
    const CAppServices& app = AppServices();
    for (QLabel* label : findChildren<QLabel*>()) {
        const int id = GetDlgCtrlID(label);
        for (const SHCSeriesRow& row : kHCSeriesRows)
            if (id == row.labelId)
                label->setText(app.LoadLocalizedString(row.textId));
        if (id == 1476)
            label->setText(app.LoadLocalizedString(10028));
    }
    m_pMargin->m_iKind = CNumString::KIND_REAL;
    m_pMargin->m_iSignRule = CNumString::SIGN_POSITIVE;
    m_pMargin->m_iPhysType = PHYS_NODIM;
    m_pMargin->m_dMin = -DBL_MAX;
    m_pMargin->m_dMax = kMaxMargin;
    if (CMyToolTipCtrl* tip = GetToolTip())
        tip->AddToolForWindow(m_pMargin, app.LoadLocalizedString(10097));
    m_pTADB = GetProjectDatabase();
    Init(false);
    return true;
}

void CDlgTPPageHCPipes::Init(bool reset)
{
    if (reset)
        HCResetDefaultProducts(m_pTADB);
    const CDS_ProjectParams* params = HCGeneralParams(m_pTADB);
    if (!params)
        return;
    for (size_t i = 0; i < std::size(kHCSeriesRows); ++i)
        m_IDs[i] = params->GetpPrjParams()->GetIDStr(kHCSeriesRows[i].slot);
    const CKelDatabase* db = GetpKELDB();
    for (size_t i = 0; i < std::size(kHCSeriesRows); ++i) {
        CRankList list;
        const int count = db ? db->GetPipeSerieList(&list, kHCNetworkContext) : 0;
        FillCombo(list, m_pCombos[i], count, m_IDs[i]);
    }
    m_dMargin = HCMarginOf(params->GetSafetyFactor());
    // Six digits: the margin must read back as the factor it came from (12.5 stays 12.5).
    m_pMargin->SetText(FormatDouble(m_dMargin, 6, 0, true));
}

void CDlgTPPageHCPipes::FillCombo(CRankList& list, CExtComboBox* combo, int count, QString& id)
{
    const QSignalBlocker block(combo);
    if (count > 0 && list.GetCount() > 0) {
        FillComboBox(list, combo);
        int found = -1;
        for (int i = 0; i < combo->count() && found < 0; ++i)
            if (!id.isEmpty() && HCEntryID(GetItemData(combo, i)) == id)
                found = i;
        combo->setCurrentIndex(found >= 0 ? found : 0);
        if (found < 0) {
            const QString first = HCEntryID(GetItemData(combo, 0));
            if (!id.isEmpty() && id != first)
                HCLogReplacedDefault(QStringLiteral("pipe series"), id, first);
            id = first;
        }
    }
    combo->setEnabled(count > 1);
    list.PurgeAll();
}

bool CDlgTPPageHCPipes::Verify()
{
    double margin = 0;
    switch (ReadDoubleWnd(m_pMargin, margin)) {
    case PARSE_EMPTY:
        AppServices().MessageBoxById(kIdsInvalidValue, MB_OK | MB_ICONWARNING);
        return false;
    case PARSE_VALID:
        break;
    default:
        return true;
    }
    if (margin > kMaxMargin)
        return false;
    m_dMargin = margin;
    m_pMargin->SetText(FormatDouble(margin, 3, 0, false));
    return true;
}

void CDlgTPPageHCPipes::Save(const QString& section)
{
    CDS_ProjectParams* params = HCGeneralParams(m_pTADB ? m_pTADB : GetProjectDatabase());
    if (!params)
        return;
    CPrjParams* p = params->GetpPrjParams();
    if (IsWindowCreated()) {
        for (size_t i = 0; i < std::size(kHCSeriesRows); ++i)
            p->SetID(kHCSeriesRows[i].slot, m_IDs[i]);
        // The margin shown came from (factor - 1) x 100, which binary doubles do not give back
        // exactly: an unchanged margin must not mark the project.
        const double factor = m_dMargin / 100 + 1;
        if (std::fabs(factor - params->GetSafetyFactor()) > 1e-12)
            params->SetSafetyFactor(factor);
    }
    for (const SHCSeriesRow& row : kHCSeriesRows)
        settings::WriteProfileString(section, CPrjParams::GetKey(row.slot), p->GetIDStr(row.slot));
}

bool CDlgTPPageHCPipes::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_pMargin && e->type() == QEvent::FocusOut)
        Verify();
    return CDlgCtrlPropPage::eventFilter(watched, e);
}
