// The root page of the hydronic circuit calculation and the actuator page.

#include "dialogs/techparam/tppagehc.h"
#include "dialogs/techparam/tppagehcshared.h"

#include "core/appservices.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "platform/settings.h"
#include "platform/ui/winmessage.h"
#include "project/prjparams.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/listfill.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include <cstdint>
#include <utility>

Q_LOGGING_CATEGORY(lcTechParam, "tarvello.techparam")

CDS_ProjectParams* HCGeneralParams(CDataBase* db)
{
    return db ? dynamic_cast<CDS_ProjectParams*>(db->Get(QStringLiteral("GENERAL_PARAMS")).MP) : nullptr;
}

void HCResetDefaultProducts(CDataBase* db)
{
    if (CDS_ProjectParams* params = HCGeneralParams(db))
        params->GetpPrjParams()->SetDefaults(true);
}

void HCLogReplacedDefault(const QString& what, const QString& oldID, const QString& newID)
{
    qCInfo(lcTechParam).noquote() << "Technical parameters: the default" << what << "ID" << oldID
                                  << "is no longer offered by the catalogue; replaced by" << newID;
}

QString HCEntryID(const void* data)
{
    const auto* object = static_cast<const CData*>(data);
    return object ? object->GetID() : QString();
}

// ---- Main page -------------------------------------------------------------------------------

CDlgTPPageMainHC::CDlgTPPageMainHC() : CDlgCtrlPropPage(2070)
{
    auto* grid = new QGridLayout(this);
    m_pCheck = new QCheckBox(this);
    SetDlgCtrlID(m_pCheck, IDC_CHECK_AUTOCHECK);
    grid->addWidget(m_pCheck, 0, 0);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    connect(m_pCheck, &QCheckBox::clicked, this, [this](bool on) { m_bAutoCheck = on; });
}

bool CDlgTPPageMainHC::OnInitDialog()
{
    m_pCheck->setText(AppServices().LoadLocalizedString(23701));
    CDlgCtrlPropPage::OnInitDialog();
    Init(false);
    return true;
}

void CDlgTPPageMainHC::Init(bool reset)
{
    CDataBase* project = GetProjectDatabase();
    if (reset)
        HCResetDefaultProducts(project);
    if (const CDS_ProjectParams* params = HCGeneralParams(project))
        m_bAutoCheck = params->IsAutoCheckHM();
    m_pCheck->setChecked(m_bAutoCheck);
}

void CDlgTPPageMainHC::Save(const QString&)
{
    if (!IsWindowCreated())
        return;
    if (CDS_ProjectParams* params = HCGeneralParams(GetProjectDatabase()))
        params->SetAutoCheckHM(m_bAutoCheck);
}

// ---- Actuators -------------------------------------------------------------------------------

CDlgTPPageHCActuators::CDlgTPPageHCActuators() : CDlgCtrlPropPage(2069)
{
    auto* grid = new QGridLayout(this);
    m_pAuto = new QCheckBox(this);
    SetDlgCtrlID(m_pAuto, IDC_CHECK_AUTO);
    grid->addWidget(m_pAuto, 0, 0, 1, 2);
    m_pPackage = new QCheckBox(this);
    SetDlgCtrlID(m_pPackage, IDC_CHECK_PACKAGE);
    grid->addWidget(m_pPackage, 1, 0, 1, 2);
    auto addRow = [&](int row, int labelId, int comboId) {
        auto* label = new QLabel(this);
        SetDlgCtrlID(label, labelId);
        auto* combo = new CExtComboBox(this);
        SetDlgCtrlID(combo, comboId);
        label->setBuddy(combo);
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row, 1);
        return combo;
    };
    m_pPower = addRow(2, 1236, IDC_COMBO_POWER);
    m_pInput = addRow(3, 1237, IDC_COMBO_INPUT);
    m_pFailSafe = addRow(4, 1240, IDC_COMBO_FAILSAFE);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    connect(m_pAuto, &QCheckBox::clicked, this, [this](bool on) {
        m_bAuto = on;
        ApplyAutoRule();
    });
    connect(m_pPackage, &QCheckBox::clicked, this, [this](bool on) { m_bPackage = on; });
    connect(m_pPower, &QComboBox::currentIndexChanged, this, [this] { OnPowerChanged(); });
    connect(m_pInput, &QComboBox::currentIndexChanged, this, [this] { OnInputChanged(); });
    connect(m_pFailSafe, &QComboBox::currentIndexChanged, this, [this] { OnFailSafeChanged(); });
}

CExtComboBox* CDlgTPPageHCActuators::GetCombo(int id) const
{
    for (CExtComboBox* c : {m_pPower, m_pInput, m_pFailSafe})
        if (GetDlgCtrlID(c) == id)
            return c;
    return nullptr;
}

bool CDlgTPPageHCActuators::OnInitDialog()
{
    CDlgCtrlPropPage::OnInitDialog();
    const CAppServices& app = AppServices();
    m_pAuto->setText(app.LoadLocalizedString(23697));
    m_pPackage->setText(app.LoadLocalizedString(23698));
    for (const auto& [id, text] : {std::pair{1236, 23694}, std::pair{1237, 23695}, std::pair{1240, 23696}})
        for (QLabel* label : findChildren<QLabel*>())
            if (GetDlgCtrlID(label) == id)
                label->setText(app.LoadLocalizedString(text));
    Init(false);
    return true;
}

void CDlgTPPageHCActuators::Init(bool reset)
{
    CDataBase* project = GetProjectDatabase();
    if (reset)
        HCResetDefaultProducts(project);
    if (const CDS_ProjectParams* params = HCGeneralParams(project)) {
        const CPrjParams* p = params->GetpPrjParams();
        m_bAuto = p->IsActuatorAutomaticallySelected();
        m_bPackage = p->IsActuatorSelectedByPackage();
        m_strPowerID = p->GetIDStr(CPrjParams::ActuatorPowerSupplyID);
        m_strInputID = p->GetIDStr(CPrjParams::ActuatorInputSignalID);
        m_iFailSafe = p->GetActuatorFailSafe();
    }
    m_pAuto->setChecked(m_bAuto);
    m_pPackage->setChecked(m_bPackage);
    FillPowerSupplies();
    ApplyAutoRule();
}

namespace {
CTable* HCActuatorTable()
{
    const CDataBase* cat = GetCatalogueDatabase();
    return cat ? dynamic_cast<CTable*>(cat->Get(QStringLiteral("ACTUATOR_TAB")).MP) : nullptr;
}
int HCFailSafeOf(const void* data) { return int(reinterpret_cast<std::intptr_t>(data)); }
} // namespace

void CDlgTPPageHCActuators::FillPowerSupplies()
{
    CRankList list;
    const CKelDatabase* q = GetpKELDB();
    const int count = q ? q->GetActPowerSupplyList(&list, HCActuatorTable(), kHCNetworkContext) : 0;
    FillCombo(list, m_pPower, count, &m_strPowerID);
    FillInputSignals();
}

void CDlgTPPageHCActuators::FillInputSignals()
{
    CRankList list;
    const CKelDatabase* q = GetpKELDB();
    const int count =
        q ? q->GetActInputSignalList(&list, HCActuatorTable(), m_strPowerID, kHCNetworkContext) : 0;
    FillCombo(list, m_pInput, count, &m_strInputID);
    FillFailSafe();
}

void CDlgTPPageHCActuators::FillFailSafe()
{
    CRankList list;
    const CKelDatabase* q = GetpKELDB();
    const int count = q ? q->GetActFailSafeList(&list, HCActuatorTable(), nullptr, m_strPowerID, m_strInputID,
                                                kHCNetworkContext)
                        : 0;
    FillCombo(list, m_pFailSafe, count, nullptr);
    // The stored choice when offered; otherwise the first entry shows and the value stays.
    for (int i = 0; i < m_pFailSafe->count(); ++i) {
        if (HCFailSafeOf(GetItemData(m_pFailSafe, i)) == m_iFailSafe) {
            const bool filling = std::exchange(m_bFilling, true);
            m_pFailSafe->setCurrentIndex(i);
            m_bFilling = filling;
            break;
        }
    }
}

void CDlgTPPageHCActuators::FillCombo(CRankList& list, CExtComboBox* combo, int count, QString* id)
{
    const bool filling = std::exchange(m_bFilling, true);
    if (count > 0 && list.GetCount() > 0) {
        FillComboBox(list, combo);
        int found = -1;
        if (id && !id->isEmpty())
            for (int i = 0; i < combo->count() && found < 0; ++i)
                if (HCEntryID(GetItemData(combo, i)) == *id)
                    found = i;
        combo->setCurrentIndex(found >= 0 ? found : 0);
        if (found < 0 && id) {
            const QString first = HCEntryID(GetItemData(combo, 0));
            if (!id->isEmpty() && *id != first)
                HCLogReplacedDefault(QStringLiteral("actuator choice"), *id, first);
            *id = first;
        }
    }
    combo->setEnabled(count > 1);
    list.PurgeAll();
    m_bFilling = filling;
}

void CDlgTPPageHCActuators::ApplyAutoRule()
{
    for (CExtComboBox* c : {m_pPower, m_pInput, m_pFailSafe})
        c->setEnabled(m_bAuto && c->count() > 1);
}

void CDlgTPPageHCActuators::OnPowerChanged()
{
    if (m_bFilling || m_pPower->currentIndex() < 0)
        return;
    if (const void* data = GetItemData(m_pPower, m_pPower->currentIndex()))
        m_strPowerID = HCEntryID(data);
    FillInputSignals();
    ApplyAutoRule();
}

void CDlgTPPageHCActuators::OnInputChanged()
{
    if (m_bFilling || m_pInput->currentIndex() < 0)
        return;
    if (const void* data = GetItemData(m_pInput, m_pInput->currentIndex()))
        m_strInputID = HCEntryID(data);
    FillFailSafe();
    ApplyAutoRule();
}

void CDlgTPPageHCActuators::OnFailSafeChanged()
{
    if (m_bFilling || m_pFailSafe->currentIndex() < 0)
        return;
    m_iFailSafe = HCFailSafeOf(GetItemData(m_pFailSafe, m_pFailSafe->currentIndex()));
}

void CDlgTPPageHCActuators::Save(const QString& section)
{
    CDS_ProjectParams* params = HCGeneralParams(GetProjectDatabase());
    if (!params)
        return;
    CPrjParams* p = params->GetpPrjParams();
    if (IsWindowCreated()) {
        // The setters mark the project only when a value changes.
        p->SetActuatorAutomaticallySelected(m_bAuto);
        p->SetActuatorSelectedByPackage(m_bPackage);
        p->SetActuatorFailSafe(m_iFailSafe);
        p->SetID(CPrjParams::ActuatorPowerSupplyID, m_strPowerID);
        p->SetID(CPrjParams::ActuatorInputSignalID, m_strInputID);
    }
    settings::WriteProfileInt(section, QStringLiteral("ActuatorAutomaticallySelect"),
                              p->IsActuatorAutomaticallySelected() ? 1 : 0);
    settings::WriteProfileInt(section, QStringLiteral("ActuatorSelectedByPackage"),
                              p->IsActuatorSelectedByPackage() ? 1 : 0);
    settings::WriteProfileString(section, CPrjParams::GetKey(CPrjParams::ActuatorPowerSupplyID),
                                 p->GetIDStr(CPrjParams::ActuatorPowerSupplyID));
    settings::WriteProfileString(section, CPrjParams::GetKey(CPrjParams::ActuatorInputSignalID),
                                 p->GetIDStr(CPrjParams::ActuatorInputSignalID));
    settings::WriteProfileInt(section, QStringLiteral("ActuatorFailSafe"), p->GetActuatorFailSafe());
}
