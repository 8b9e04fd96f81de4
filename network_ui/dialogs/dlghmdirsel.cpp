/*
 * Lets the user pick a valve of the catalogue and, if wanted, its presetting. Each choice refills
 * the next list: type fills families, family fills devices, and device fills the setting range and
 * the articles, whose current row gives m_strSelectedID. The handlers call one another directly,
 * because changes made by code do not send the signals they are connected to; Prepare drives the
 * same chain to reach a given product. The lists carry pointers to catalogue objects, not copies,
 * so the catalogue must stay loaded while the dialog is open. An unticked presetting is held as
 * -1.0.
 */
#include "network_ui/dialogs/dlghmdirsel.h"

#include "app/quorraapp.h"
#include "catalogue/characteristic.h"
#include "catalogue/localartnum.h"
#include "catalogue/product.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "network_ui/dialogs/numberentry.h"
#include "selection/keldatabase.h"
#include "ui/extcombobox.h"
#include "ui/extedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <QHash>

#include <map>

namespace {

constexpr int kIdsSelectValve = 22128, kIdsType = 22129, kIdsFamily = 22130, kIdsDevice = 22131;
constexpr int kIdsPresetting = 22139, kIdsSetting = 21486, kIdsTurns = 23313, kIdsDeletedNote = 22240;
constexpr int kIdsDirOK = 22132, kIdsDirCancel = 22133, kIdsUnknown = 21497;
constexpr int kIdsArticleNr = 22134, kIdsLocalArtNr = 22264, kIdsConnection = 22135, kIdsVersion = 22136;

// Types with rules of their own: FitsType asks for a product class by them and OnSelChangeDevice
// picks the curve by them; the fixed orifice has no setting at all.
const QString kFixedOrifice = QStringLiteral("RVTYPE_FO");
const QString kCommissioningSet = QStringLiteral("RVTYPE_CS");
const QString kVenturiValve = QStringLiteral("RVTYPE_VV");

QString DsText(int id) { return AppServices().LoadLocalizedString(id); }

// The first ID text of an entry read as a number; 0 when it is none.
int EntryOrder(const CDB_StringID* entry)
{
    int value = 0;
    return entry && entry->GetIDAsInt(0, value) ? value : 0;
}

// An index of -1, as an empty list reports, gives null. The void* goes back to CData*, the type it
// was stored as, and callers cast on from there.
CData* ItemObject(const QComboBox* combo, int index)
{
    return index < 0 ? nullptr : static_cast<CData*>(combo->itemData(index).value<void*>());
}

CDataBase* DsCatalogue() { return GetCatalogueDatabase(); }

CTable* DsTable(const QString& ID)
{
    CDataBase* db = DsCatalogue();
    return db ? dynamic_cast<CTable*>(db->Get(ID).MP) : nullptr;
}

bool LocalNumbersShown() { return AppServices().IsLocalArtNumUsed(); }
bool MakerNumbersHidden()
{
    auto* app = dynamic_cast<CQuorraApp*>(&AppServices());
    return app && app->IsHideKelArt();
}

} // namespace

CDlgHMDirSel::CDlgHMDirSel(QWidget* parent) : CDialogExt(IDD, parent) { BuildWindow(); }

CDlgHMDirSel::~CDlgHMDirSel() = default;

QComboBox* CDlgHMDirSel::TypeList() const { return m_pType; }
QLineEdit* CDlgHMDirSel::PresetEdit() const { return m_pPresetEdit; }

void CDlgHMDirSel::BuildWindow()
{
    setWindowTitle(DsText(kIdsSelectValve));
    auto* grid = new QGridLayout(this);
    const auto label = [this](int id, int text) {
        auto* l = new QLabel(DsText(text), this);
        l->setObjectName(QString::number(id));
        return l;
    };
    m_pType = new QComboBox(this);
    m_pType->setObjectName(QString::number(IDC_COMBOTYPE));
    m_pFamily = new CExtComboBox(this);
    m_pFamily->setObjectName(QString::number(IDC_COMBOFAMILY));
    m_pDevice = new CExtComboBox(this);
    m_pDevice->setObjectName(QString::number(IDC_COMBODEVICE));
    grid->addWidget(label(1453, kIdsType), 0, 0);
    grid->addWidget(m_pType, 1, 0);
    grid->addWidget(label(1454, kIdsFamily), 0, 1);
    grid->addWidget(m_pFamily, 1, 1);
    grid->addWidget(label(1455, kIdsDevice), 0, 2);
    grid->addWidget(m_pDevice, 1, 2);

    BuildArticleList();
    grid->addWidget(m_pArticles, 2, 0, 1, 3);

    m_pPreset = new QCheckBox(DsText(kIdsPresetting), this);
    m_pPreset->setObjectName(QString::number(IDC_CHECKPRESET));
    m_pPresetEdit = new CExtEdit(this);
    m_pPresetEdit->setObjectName(QString::number(IDC_EDITPRESET));
    // The edit takes positive real numbers; OnSelChangeDevice adds the limits of the chosen
    // device.
    m_pPresetEdit->m_iKind = CNumString::KIND_REAL;
    m_pPresetEdit->m_iSignRule = CNumString::SIGN_POSITIVE;
    m_pPresetEdit->m_iPhysType = 0;
    m_pUnit = label(IDC_STATICUNIT, kIdsTurns);
    m_pDeleted = label(IDC_STATICDELETED, kIdsDeletedNote);
    m_pDeleted->hide();
    grid->addWidget(m_pPreset, 3, 0);
    grid->addWidget(m_pPresetEdit, 3, 1);
    grid->addWidget(m_pUnit, 3, 2);
    grid->addWidget(m_pDeleted, 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(DsText(kIdsDirOK), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(DsText(kIdsDirCancel), this);
    cancel->setObjectName(QStringLiteral("2"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 3);
    ConnectControls(ok, cancel);
}

// Its columns by the catalogue's article-number options.
void CDlgHMDirSel::BuildArticleList()
{
    m_pArticles = new QTreeWidget(this);
    m_pArticles->setObjectName(QString::number(IDC_LIST));
    m_pArticles->setRootIsDecorated(false);
    m_pArticles->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pArticles->header()->setSectionsClickable(false);
    QStringList headers;
    QList<double> widths;
    if (LocalNumbersShown() && MakerNumbersHidden()) {
        headers = {DsText(kIdsLocalArtNr), DsText(kIdsConnection), DsText(kIdsVersion)};
        widths = {0.4, 0.3, 0.3};
    } else if (LocalNumbersShown()) {
        headers = {DsText(kIdsArticleNr), DsText(kIdsLocalArtNr), DsText(kIdsConnection), DsText(kIdsVersion)};
        widths = {0.4, 0.4, 0.3, 0.3};
    } else {
        headers = {DsText(kIdsArticleNr), DsText(kIdsConnection), DsText(kIdsVersion)};
        widths = {0.4, 0.3, 0.3};
    }
    m_pArticles->setHeaderLabels(headers);
    // Fractions of the list's width as it is built (the layout widens it later).
    constexpr int kListWidth = 480;
    m_pArticles->setMinimumWidth(kListWidth);
    for (int i = 0; i < widths.size(); ++i)
        m_pArticles->setColumnWidth(i, int(widths[i] * kListWidth));
}

void CDlgHMDirSel::ConnectControls(QPushButton* ok, QPushButton* cancel)
{
    // The activated signal is sent for a user's choice and not for setCurrentIndex or clear, so
    // filling the lists does not start the chain.
    connect(m_pType, &QComboBox::activated, this, &CDlgHMDirSel::OnSelChangeType);
    connect(m_pFamily, &QComboBox::activated, this, &CDlgHMDirSel::OnSelChangeFamily);
    connect(m_pDevice, &QComboBox::activated, this, &CDlgHMDirSel::OnSelChangeDevice);
    // Sent for changes by code as well, which is how FillArticles sets the first ID. With a null
    // item the selection is asked; if that is empty too, the last ID stays.
    connect(m_pArticles, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item)
            item = m_pArticles->selectedItems().value(0);
        if (auto* p = item ? static_cast<CData*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr)
            m_strSelectedID = p->GetID();
    });
    connect(m_pPreset, &QCheckBox::clicked, this, &CDlgHMDirSel::OnCheckPresetting);
    connect(m_pPresetEdit, &QLineEdit::textEdited, this, &CDlgHMDirSel::OnChangePresetting);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int CDlgHMDirSel::Display(const QString& productID, double presetting)
{
    Prepare(productID, presetting);
    return exec() == QDialog::Accepted ? 1 : 0;
}

// Takes the first entry the query returns as the product to start from. Without a database or a
// hit the ID stays empty, and the dialog opens as for no product.
int CDlgHMDirSel::DisplayForKordelValve(const QString& typeName, const QString& sizeText, double presetting)
{
    QString ID;
    CRankList list;
    if (CKelDatabase* db = GetpKELDB(); db && db->GetBvListByFamVers(&list, typeName, sizeText)) {
        void* data = nullptr;
        list.GetFirst(ID, data);
    }
    return Display(ID, presetting);
}

// The one test for what may be listed, shared by types, families, devices and articles so that
// these four steps agree on it. A hidden product passes in hidden-products mode only, and the
// lowest bit of GetFreeInt1 must be set: 3 passes, 2 does not.
bool CDlgHMDirSel::IsOffered(const CDB_Product* product)
{
    return product && product->IsAvailable(0) && (!product->IsHidden() || AppServices().IsHiddenProductsMode())
           && (product->GetFreeInt1() & 1u) != 0;
}

// The second ID text of a type may name its table, and that table wins. Otherwise the table that
// holds the type decides: a type in "BCVTYPE_TAB" has its products in "BALCTRLVALV_TAB".
CTable* CDlgHMDirSel::ProductTableOf(const CDB_StringID* type) const
{
    if (!type)
        return nullptr;
    if (CTable* named = DsTable(type->GetIDstr(1)))
        return named;
    // A type that names no table has its products in its kind's own table, as the catalogue
    // queries take it.
    static const QHash<QString, QString> kindTables = {
        {QStringLiteral("RVTYPE_TAB"), QStringLiteral("REGVALV_TAB")},
        {QStringLiteral("BCVTYPE_TAB"), QStringLiteral("BALCTRLVALV_TAB")},
        {QStringLiteral("PICVTYPE_TAB"), QStringLiteral("PICTRLVALV_TAB")},
        {QStringLiteral("DPCBCVTYPE_TAB"), QStringLiteral("DPCBALCTRLVALV_TAB")},
    };
    const CTable* owner = type->GetOwnerTable();
    return owner ? DsTable(kindTables.value(owner->GetID())) : nullptr;
}

// Needs a product that is not null and m_strTypeID as set by OnSelChangeType. Three types accept
// one product class each; any other type takes what its table holds.
bool CDlgHMDirSel::FitsType(const CDB_Product* product) const
{
    if (m_strTypeID == kFixedOrifice)
        return product->IsClass(QLatin1String("CDB_FixedOrifice"));
    if (m_strTypeID == kCommissioningSet)
        return product->IsClass(QLatin1String("CDB_CommissioningSet"));
    if (m_strTypeID == kVenturiValve)
        return product->IsClass(QLatin1String("CDB_VenturiValve"));
    return true;
}

// Starts from the first type, family, device and article, which FillTypeCombo selects unless it
// ends early, and then moves to the given product as far as it can be found. So an article may be
// current even when no product is given.
void CDlgHMDirSel::Prepare(const QString& productID, double presetting)
{
    m_dPresetting = presetting;
    m_strInitialID = productID;
    m_strSelectedID.clear();
    m_bFilling = true;
    FillTypeCombo();

    auto* initial = productID.isEmpty() || !DsCatalogue() ? nullptr : dynamic_cast<CDB_Product*>(DsCatalogue()->Get(productID).MP);
    if (!initial)
        m_strInitialID.clear();
    // The values -1.0 and -999.0 from an earlier choice are not above 0 either and open with the
    // box unticked. A real setting enables the edit directly, as OnCheckPresetting would empty it.
    if (presetting > 0.0) {
        m_pPreset->setChecked(true);
        int decimals = 0;
        bool discrete = true;
        auto* kel = dynamic_cast<CDB_KelProduct*>(initial);
        if (const CDB_ValveCharacteristic* vc = kel ? kel->GetValveCharacteristic() : nullptr) {
            decimals = vc->GetSettingDecimals();
            discrete = vc->IsDiscrete();
        }
        m_pPresetEdit->setEnabled(true);
        m_pUnit->setEnabled(true);
        m_pPresetEdit->setText(FormatDouble(presetting, 2, decimals, discrete));
    } else {
        m_pPreset->setChecked(false);
        OnCheckPresetting();
    }

    if (initial) {
        const auto pick = [](QComboBox* combo, const QString& text) {
            const int i = combo->findText(text, Qt::MatchExactly);
            if (i >= 0)
                combo->setCurrentIndex(i);
            return i >= 0;
        };
        // Entries are matched by the text they show. Each handler must run before the next pick,
        // because it fills the list that is searched next; a type or family that is not found ends
        // the descent and leaves the present choice.
        if (pick(m_pType, initial->GetType())) {
            OnSelChangeType();
            if (pick(m_pFamily, initial->GetFamily())) {
                OnSelChangeFamily();
                if (pick(m_pDevice, initial->GetName()))
                    OnSelChangeDevice();
                SelectArticleOf(initial->GetID());
            }
        }
    }
    m_bFilling = false;
}

// Collects the types of four tables in one order: table position times 1000 plus the entry's own
// number, so number 15 of the third table gets key 2015. Numbers have to stay below 1000 to keep
// the tables apart, and of two entries with the same key the later one remains.
void CDlgHMDirSel::FillTypeCombo()
{
    static const char* const tables[] = {"RVTYPE_TAB", "BCVTYPE_TAB", "PICVTYPE_TAB", "DPCBCVTYPE_TAB"};
    std::map<int, CDB_StringID*> types;
    for (int t = 0; t < 4; ++t) {
        CTable* table = DsTable(QLatin1String(tables[t]));
        if (!table)
            continue;
        const CDataIndex& children = table->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i)
            if (auto* entry = dynamic_cast<CDB_StringID*>(children.At(i)))
                types[t * 1000 + EntryOrder(entry)] = entry;
    }
    m_pType->clear();
    for (const auto& [key, entry] : types)
        m_pType->addItem(entry->GetString(), QVariant::fromValue<void*>(static_cast<CData*>(entry)));

    // Types without a product that may be offered go; an entry that is no type, or names no
    // table, ends the filling without a selection.
    for (int i = 0; i < m_pType->count();) {
        auto* type = dynamic_cast<CDB_StringID*>(ItemObject(m_pType, i));
        CTable* products = ProductTableOf(type);
        if (!type || !products)
            return;
        bool used = false;
        const CDataIndex& children = products->GetChildren();
        for (int k = 0; k < children.GetCount() && !used; ++k) {
            auto* p = dynamic_cast<CDB_Product*>(children.At(k));
            used = p && p->GetTypeIDPtr().ID == type->GetID() && IsOffered(p);
        }
        // The index moves on only when the entry stays; after a removal the next entry has slid
        // into the same place.
        if (used)
            ++i;
        else
            m_pType->removeItem(i);
    }
    if (m_pType->count() == 0)
        return;
    m_pType->setCurrentIndex(0);
    OnSelChangeType();
}

void CDlgHMDirSel::OnSelChangeType()
{
    m_pTypeEntry = dynamic_cast<CDB_StringID*>(ItemObject(m_pType, m_pType->currentIndex()));
    if (!m_pTypeEntry)
        return;
    m_strTypeID = m_pTypeEntry->GetID();
    m_strTypeText = m_pTypeEntry->GetString();
    // OnCheckPresetting sets the presetting to -1.0 once the box is unticked; without that call
    // the old setting would stay with a valve that has none.
    if (m_strTypeID == kFixedOrifice) {
        m_pPreset->setChecked(false);
        m_pPreset->setEnabled(false);
        OnCheckPresetting();
    } else {
        // Any other type has a setting again.
        m_pPreset->setEnabled(true);
    }

    // Families of the type by their order number; equal numbers: the later entry first.
    CRankList families;
    // A family belongs to the type whose ID is its second ID text.
    if (CTable* table = DsTable(QStringLiteral("FAMILY_TAB"))) {
        const CDataIndex& children = table->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i)
            if (auto* entry = dynamic_cast<CDB_StringID*>(children.At(i)); entry && entry->GetIDstr(1) == m_strTypeID)
                families.Add(entry->GetString(), EntryOrder(entry), static_cast<CData*>(entry), true, true);
    }
    m_pFamily->clear();
    QString text;
    void* data = nullptr;
    for (int more = families.GetFirst(text, data); more; more = families.GetNext(text, data))
        m_pFamily->addItem(text, QVariant::fromValue(data));

    if (CTable* products = ProductTableOf(m_pTypeEntry)) {
        const CDataIndex& children = products->GetChildren();
        // Runs backwards, so that a removal does not shift the entries still to be tested. The
        // object of an entry is not null here, as the loop above stored one with each.
        for (int i = m_pFamily->count() - 1; i >= 0; --i) {
            const QString familyID = ItemObject(m_pFamily, i)->GetID();
            bool used = false;
            for (int k = 0; k < children.GetCount() && !used; ++k) {
                auto* p = dynamic_cast<CDB_Product*>(children.At(k));
                used = p && p->GetTypeIDPtr().ID == m_strTypeID && p->GetFamilyIDPtr().ID == familyID && IsOffered(p);
            }
            if (!used)
                m_pFamily->removeItem(i);
        }
    }
    m_pFamily->setEnabled(m_pFamily->count() != 1);
    if (m_pFamily->count() > 0)
        m_pFamily->setCurrentIndex(0);
    OnSelChangeFamily();
}

// Lists one entry per product name: the first offered product of that name stands for the device,
// and FillArticles later shows the others that share it. The size entry's number goes in with the
// name, 0 for a product without a size.
void CDlgHMDirSel::OnSelChangeFamily()
{
    m_pDevice->clear();
    CData* family = ItemObject(m_pFamily, m_pFamily->currentIndex());
    CTable* products = ProductTableOf(m_pTypeEntry);
    if (family && products) {
        CSortedList devices;
        QStringList names;
        const CDataIndex& children = products->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i) {
            auto* p = dynamic_cast<CDB_Product*>(children.At(i));
            if (!p || !FitsType(p) || p->GetFamilyIDPtr().ID != family->GetID() || !IsOffered(p) || names.contains(p->GetName()))
                continue;
            names.append(p->GetName());
            auto* kel = dynamic_cast<CDB_KelProduct*>(p);
            const auto* size = kel ? dynamic_cast<const CDB_StringID*>(kel->GetSizeIDPtr().MP) : nullptr;
            devices.Add(p->GetName(), EntryOrder(size), static_cast<CData*>(p), true);
        }
        QString text;
        void* data = nullptr;
        for (int more = devices.GetFirst(text, data); more; more = devices.GetNext(text, data))
            m_pDevice->addItem(text, QVariant::fromValue(data));
    }
    if (m_pDevice->count() > 0)
        m_pDevice->setCurrentIndex(0);
    OnSelChangeDevice();
}

// The curve comes from GetDrvCurve for the commissioning set, from GetVvCurve for the venturi
// valve and from the valve characteristic for other regulating valves; a fixed orifice has none.
// The limits go to the edit as well as to the members that OnChangePresetting tests.
void CDlgHMDirSel::OnSelChangeDevice()
{
    auto* device = dynamic_cast<CDB_Product*>(ItemObject(m_pDevice, m_pDevice->currentIndex()));
    if (!device) {
        m_pSelectedDevice = nullptr;
        return;
    }
    m_pSelectedDevice = device;
    const CDB_ValveCharacteristic* vc = nullptr;
    if (m_strTypeID == kCommissioningSet) {
        auto* cs = dynamic_cast<CDB_CommissioningSet*>(device);
        vc = cs ? cs->GetDrvCurve() : nullptr;
    } else if (m_strTypeID == kVenturiValve) {
        auto* vv = dynamic_cast<CDB_VenturiValve*>(device);
        vc = vv ? vv->GetVvCurve() : nullptr;
    } else if (auto* rv = dynamic_cast<CDB_RegulatingValve*>(device); rv && m_strTypeID != kFixedOrifice) {
        vc = rv->GetValveCharacteristic();
    }
    if (vc) {
        m_dMinSetting = vc->GetMinSetting();
        m_dMaxSetting = vc->GetMaxSetting();
        m_iSettingDecimals = vc->GetSettingDecimals();
        m_bDiscrete = vc->IsDiscrete();
        m_pPresetEdit->m_dMin = m_dMinSetting;
        m_pPresetEdit->m_dMax = m_dMaxSetting;
    } else {
        m_iSettingDecimals = 2;
        m_bDiscrete = false;
    }
    ShowSettingRange();
    if (m_strTypeID == kCommissioningSet && !vc)
        return;
    FillArticles(device->GetName());
}

// Writes the limits behind the label as " ( low - high )", in the same number format for both; a
// fixed orifice gets the label alone.
void CDlgHMDirSel::ShowSettingRange()
{
    QString text = DsText(kIdsSetting);
    if (m_strTypeID != kFixedOrifice) {
        const QString low = FormatDouble(m_dMinSetting, 1, m_iSettingDecimals, m_bDiscrete);
        const QString high = FormatDouble(m_dMaxSetting, 1, m_iSettingDecimals, m_bDiscrete);
        text += QStringLiteral(" ( ") + low + QStringLiteral(" - ") + high + QStringLiteral(" )");
    }
    m_pPreset->setText(text);
}

// Shows the offered products that share the device's name within the chosen type and family, one
// row each, whereas the device list holds one product per name.
void CDlgHMDirSel::FillArticles(const QString& deviceName)
{
    m_pArticles->clear();
    CData* family = ItemObject(m_pFamily, m_pFamily->currentIndex());
    CTable* products = ProductTableOf(m_pTypeEntry);
    if (!family || !products)
        return;
    // Ranked by 100 - PriorityLevel, each inserted on top: the list then reads by priority
    // ascending, equal levels in table order.
    CRankList ranked;
    const CDataIndex& children = products->GetChildren();
    for (int i = 0; i < children.GetCount(); ++i) {
        auto* p = dynamic_cast<CDB_Product*>(children.At(i));
        if (p && FitsType(p) && p->GetFamilyIDPtr().ID == family->GetID() && p->GetName() == deviceName && IsOffered(p))
            ranked.Add(p->GetID(), 100 - p->GetPriorityLevel(), static_cast<CData*>(p), true, true);
    }
    const bool local = LocalNumbersShown();
    const bool hideMaker = local && MakerNumbersHidden();
    bool anyDeleted = false;
    QString text;
    void* data = nullptr;
    for (int more = ranked.GetFirst(text, data); more; more = ranked.GetNext(text, data)) {
        auto* p = static_cast<CDB_Product*>(static_cast<CData*>(data));
        auto* kel = dynamic_cast<CDB_KelProduct*>(p);
        const QString artNum = p->GetArtNum();
        QString localNum = GetLocArtNumTab().GetLocalArtNum(artNum);
        if (localNum.isEmpty())
            localNum = QStringLiteral("-");
        QStringList row;
        if (!hideMaker)
            row.append(artNum);
        if (local)
            row.append(localNum);
        row.append(kel ? kel->GetConnect() : QString());
        row.append(p->GetVersion());
        auto* item = new QTreeWidgetItem(row);
        // The product pointer sits in column 0, where the selection handler and SelectArticleOf
        // read it.
        item->setData(0, Qt::UserRole, QVariant::fromValue(data));
        // Levels 1 and 3 rank as 99 and 97. The 97 comes out first and is pushed down by the 99,
        // so level 1 ends on top.
        m_pArticles->insertTopLevelItem(0, item);
        anyDeleted = anyDeleted || p->IsDeleted();
    }
    m_pDeleted->setVisible(anyDeleted);
    if (m_pArticles->topLevelItemCount() > 0) {
        m_pArticles->setFocus();
        // Making the row current sends currentItemChanged, which stores its ID; the first article
        // is thus the choice until another is taken.
        m_pArticles->setCurrentItem(m_pArticles->topLevelItem(0));
    }
}

// If the ID is not among the rows, the current article stays. The ID is also set directly, because
// no signal comes when the row is current already.
void CDlgHMDirSel::SelectArticleOf(const QString& ID)
{
    for (int i = 0; i < m_pArticles->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pArticles->topLevelItem(i);
        auto* p = static_cast<CData*>(item->data(0, Qt::UserRole).value<void*>());
        if (p && p->GetID() == ID) {
            m_pArticles->setFocus();
            m_pArticles->setCurrentItem(item);
            m_strSelectedID = ID;
            return;
        }
    }
}

// Ticking only empties the edit and leaves the value for OnChangePresetting to set. Unticking
// shows a text instead of a number and sets -1.0; setText sends no textEdited, so that text is not
// read as a setting.
void CDlgHMDirSel::OnCheckPresetting()
{
    const bool on = m_pPreset->isChecked();
    m_pPresetEdit->setEnabled(on);
    m_pUnit->setEnabled(on);
    if (on) {
        m_pPresetEdit->clear();
        return;
    }
    m_pPresetEdit->setText(DsText(kIdsUnknown));
    m_dPresetting = -1.0;
    m_pPreset->update();
}

void CDlgHMDirSel::OnChangePresetting()
{
    if (m_pPresetEdit->isReadOnly() || !m_pPresetEdit->isEnabled())
        return;
    // Starts from -1.0, which stays while the number is unfinished. A finished number is taken if
    // it lies within the limits or is 0, else -999.0 is held: with limits 1 to 4, an entry of 3
    // gives 3, 0 gives 0 and 5 gives -999.0.
    m_dPresetting = -1.0;
    const QString text = m_pPresetEdit->text();
    double value = 0.0;
    ReadDoubleText(text, value);
    if (!IsPartialNumberEntry(text)) {
        m_dPresetting = value;
        if (value != 0.0 && (value < m_dMinSetting || value > m_dMaxSetting))
            m_dPresetting = -999.0;
    }
    // The setting label is red while the value is out of range.
    QPalette palette = m_pPreset->palette();
    const QColor colour = IsSettingLabelRed() ? QColor(255, 0, 0) : QColor(0, 0, 0);
    // Both roles get the colour, whichever of them the style paints the label with. It is set on
    // each edit, so the label can turn back to black.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    m_pPreset->setPalette(palette);
    m_pPreset->update();
}
