// The article tree of the direct selection: a family's products (or actuators) in sort-key
// order with their compatible articles under title lines, and what moving the caret shows.

#include "dirsel/dlgdirsel.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/dpcontroller.h"
#include "catalogue/dromel.h"
#include "catalogue/product.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "catalogue/values.h"
#include "catalogue/vessel.h"
#include "core/numformat.h"
#include "core/sortedlist.h"
#include "core/units.h"
#include "dirsel/dirselcatalogue.h"
#include "selection/keldatabase.h"
#include "ui/extlistctrl.h"
#include "ui/exttreectrl.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr int kIdsTitleAccessories = 22875, kIdsTitleAdapters = 23687, kIdsTitleActuators = 22876;
constexpr int kIdsTitleMeasuringValves = 23419;

// The product's place in the article tree. Vessels: (Pmax/1e5 + K*100)*100 + V; units:
// ((Pmax/1e5 + K*100)*10 + N)*100 + P/1000, K the sort key under mask 13 (type and family
// components), Pmax in Pa, V in m3, P in W; any other product its full sort key.
double ArticleSortKey(CDB_Product* product)
{
    const CProductSortKey::CPSKMask mask(13);
    // Example: K = 12, Pmax = 600000 Pa and V = 0.5 give (6 + 1200) * 100 + 0.5 = 120600.5. With
    // 1000000 Pa the result is 121000.5, so pressure outranks volume as long as volumes stay below
    // 100.
    if (auto* vessel = dynamic_cast<CDB_Vessel*>(product))
        return (vessel->GetPmax() / 100000.0 + vessel->GetSortKey(&mask) * 100.0) * 100.0 + vessel->GetNominalVolume();
    // Example: K = 12, Pmax = 1000000 Pa, N = 2 and P = 3000 W give ((10 + 1200) * 10 + 2) * 100 +
    // 3 = 1210203. One more pump or compressor adds 100, so power decides only between units with
    // the same N while it stays below 100 kW.
    if (auto* unit = dynamic_cast<CDB_Dromel*>(product))
        return ((unit->GetPmax() / 100000.0 + unit->GetSortKey(&mask) * 100.0) * 10.0 + unit->GetNbrPumpCompressor()) * 100.0 +
               unit->GetPower() / 1000.0;
    return product->GetSortKey();
}

// The name, and for a plain control valve (not a derived class) " - Kvs = value".
QString ProductItemText(CDB_Product* product)
{
    QString text = product->GetName();
    // The class name test also justifies the static_cast to CDB_ControlValve, so the two must
    // change together.
    if (product->IsClass(QLatin1String("CDB_ControlValve")))
        text += QStringLiteral(" - ") + DirSelValveCoefficientLabel() + QStringLiteral(" = ") +
                FormatPhysValue(PHYS_VALVCOEFF, static_cast<CDB_ControlValve*>(product)->GetKvs(), true);
    return text;
}

// The sets of the two products in the order of their table (by ID): the found sets come keyed by
// their addresses, which would let the memory layout order the accessories.
std::vector<CDB_Set*> SetsInTableOrder(const CTableSet& sets, const QString& firstID, const QString& secondID)
{
    std::set<CDB_Set*> found;
    sets.FindSets(found, firstID, secondID);
    std::vector<CDB_Set*> ordered(found.begin(), found.end());
    // Comparing with < 0 gives false both ways for equal IDs, which is the strict order std::sort
    // requires.
    std::sort(ordered.begin(), ordered.end(), [](const CDB_Set* a, const CDB_Set* b) { return CompareID(a->GetID(), b->GetID()) < 0; });
    return ordered;
}

QString ActuatorItemText(const CDB_Actuator* actuator)
{
    return actuator->GetName() + QStringLiteral(" [") + actuator->GetReference() + u']';
}

int TitleTextId(int titleKind)
{
    // The default serves kTitleAccessories and also a kind without a case here, so a new title
    // kind shows the accessories text until it gets its own line.
    switch (titleKind) {
    case CDlgDirSel::kTitleAdapters: return kIdsTitleAdapters;
    case CDlgDirSel::kTitleActuators: return kIdsTitleActuators;
    case CDlgDirSel::kTitleMeasuringValves: return kIdsTitleMeasuringValves;
    default: return kIdsTitleAccessories;
    }
}

// The root items of the tree that carry a product of the class T not deleted, with it.
template <class T>
std::vector<std::pair<QTreeWidgetItem*, T*>> RootProducts(CExtTreeCtrl* tree)
{
    // The result is a finished copy of the item pointers, so callers can insert lines below the
    // items while they loop over it. Articles deeper in the tree, such as partner valves, are not
    // visited.
    std::vector<std::pair<QTreeWidgetItem*, T*>> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        CDlgDirSel::CTreeItemData* data = CDlgDirSel::ItemData(item);
        if (!data || data->GetKind() != CDlgDirSel::kProduct)
            continue;
        auto* product = dynamic_cast<T*>(static_cast<CDlgDirSel::CTreeItemProduct*>(data)->GetProduct());
        if (product && !product->IsDeleted())
            out.emplace_back(item, product);
    }
    return out;
}

// Neither the item nor its kind is checked, so familyItem must be an item whose data is a
// CTreeItemLevels.
const CDlgDirSel::SLevels& LevelsOf(QTreeWidgetItem* familyItem)
{
    return static_cast<CDlgDirSel::CTreeItemLevels*>(CDlgDirSel::ItemData(familyItem))->GetLevels();
}

} // namespace

// Finds the title line of this kind among the direct children, or creates it. Since callers ask
// for it only when they have an article to put below it, no title appears without content, and
// repeated calls share one line.
QTreeWidgetItem* CDlgDirSel::TitleUnder(QTreeWidgetItem* parent, int titleKind)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        CTreeItemData* data = ItemData(parent->child(i));
        if (data && data->GetKind() == kTitle && static_cast<CTreeItemTitle*>(data)->GetTitleKind() == titleKind)
            return parent->child(i);
    }
    return InsertItem(m_pArticleTree, parent, DirSelText(TitleTextId(titleKind)), -1, std::make_unique<CTreeItemTitle>(titleKind));
}

// Sorts the shown accessories of the group by name and inserts them below the title, or directly
// below parent if titleKind is 0. Callers pass the bare result of a dynamic_cast, so group can be
// null.
void CDlgDirSel::InsertAccessories(QTreeWidgetItem* parent, int titleKind, CTable* group, int accessoryCategory,
                                   const SLevels& levels, bool attachedGreyed)
{
    std::vector<std::pair<QString, CDB_Accessory*>> byName;
    for (CData* child : DirSelChildren(group)) {
        auto* accessory = dynamic_cast<CDB_Accessory*>(child);
        if (!accessory || !IsShown(accessory))
            continue;
        const QString name = accessory->GetName();
        // upper_bound puts an equal name behind those already there, so accessories of the same
        // name keep the order of the group. With A and B present, a second A goes to index 1,
        // between them.
        const auto at = std::upper_bound(byName.begin(), byName.end(), name, [](const QString& n, const auto& e) { return n < e.first; });
        byName.insert(at, {name, accessory});
    }
    // Null when the group is a plain table. The item then carries no ruled table, but the
    // accessory is still listed.
    auto* table = dynamic_cast<CDB_RuledTable*>(group);
    for (const auto& [name, accessory] : byName) {
        QTreeWidgetItem* under = titleKind ? TitleUnder(parent, titleKind) : parent;
        // Grey needs both the caller's wish and an attached accessory; an accessory that is not
        // attached keeps the normal image even in a set category.
        const int image = attachedGreyed && accessory->IsAttached() ? kImageAccessoryGreyed : kImageAccessory;
        InsertItem(m_pArticleTree, under, name, image, std::make_unique<CTreeItemAccessory>(accessory, table, accessoryCategory, levels));
    }
}

// Puts the family's products at the root first, since the steps after that walk the root items and
// hang the compatible articles below them. Accessories come before adapters, adapters before
// actuators, and measuring valves last.
void CDlgDirSel::FillProductTree(QTreeWidgetItem* familyItem, bool setFlag)
{
    const SLevels& levels = LevelsOf(familyItem);
    std::vector<std::pair<double, CDB_Product*>> products;
    for (CData* child : DirSelChildren(DirSelTypeProducts(m_pTADB, levels.type))) {
        auto* product = dynamic_cast<CDB_Product*>(child);
        // With setFlag a product whose part-of-a-set value is 0 is left out, without it one whose
        // value is 1. A product with another value, such as 2, passes in both cases.
        if (!product || !IsShown(product) || product->GetFamilyIDPtr().MP != levels.family ||
            (setFlag && product->GetPartOfaSet() == 0) || (!setFlag && product->GetPartOfaSet() == 1))
            continue;
        DirSelInsertBeforeEqual(products, ArticleSortKey(product), product);
    }
    // Clearing destroys the old items, so pointers to them must not be used from here on. The
    // family item is still needed below and therefore has to live outside this tree.
    m_pArticleTree->clear();
    for (const auto& [key, product] : products)
        InsertItem(m_pArticleTree, nullptr, ProductItemText(product), kImageArticle,
                   std::make_unique<CTreeItemProduct>(product, levels));
    // A null start makes the call cover the root items.
    AddCompatibleAccessories(familyItem, nullptr);
    static const char* const withActuators[] = {"CATEG_CTRLVALV", "CATEG_BALCTRLVALV", "CATEG_PICTRLVALV", "CATEG_DPCBCV",
                                                "CATEG_TRVALV", "CATEG_CVACTSET", "CATEG_BALCTRLVALVSET", "CATEG_PICTRLVALVSET",
                                                "CATEG_DPCBCVSET"};
    // A family without a sub-category gets a null string, which matches none of the IDs above, so
    // adapters and actuators are skipped.
    const QString subCategory = levels.subCategory ? levels.subCategory->GetID() : QString();
    if (std::any_of(std::begin(withActuators), std::end(withActuators), [&](const char* ID) { return subCategory == QLatin1String(ID); })) {
        AddCompatibleAdapters(familyItem);
        AddCompatibleActuators(familyItem);
    }
    if (m_bDpCSetCategory)
        AddCompatibleMeasuringValves(familyItem);
}

// Works on the root items if start is null, otherwise on start and the siblings after it. For each
// product that is not deleted it inserts the accessories of the product's own group with category
// 0.
void CDlgDirSel::AddCompatibleAccessories(QTreeWidgetItem* familyItem, QTreeWidgetItem* start)
{
    const SLevels& levels = LevelsOf(familyItem);
    std::vector<QTreeWidgetItem*> items;
    // With start at index 2 of 5 children, the items 2, 3 and 4 are taken. The list is complete
    // before anything is inserted, so new lines cannot disturb the loop.
    if (start) {
        QTreeWidgetItem* parent = start->parent();
        const int from = parent ? parent->indexOfChild(start) : m_pArticleTree->indexOfTopLevelItem(start);
        const int count = parent ? parent->childCount() : m_pArticleTree->topLevelItemCount();
        for (int i = from; i < count; ++i)
            items.push_back(parent ? parent->child(i) : m_pArticleTree->topLevelItem(i));
    } else {
        for (int i = 0; i < m_pArticleTree->topLevelItemCount(); ++i)
            items.push_back(m_pArticleTree->topLevelItem(i));
    }
    for (QTreeWidgetItem* item : items) {
        CTreeItemData* data = ItemData(item);
        CDB_Product* product = data && data->GetKind() == kProduct ? static_cast<CTreeItemProduct*>(data)->GetProduct() : nullptr;
        // A deleted product keeps its line in the tree but gets no accessories.
        if (!product || product->IsDeleted())
            continue;
        InsertAccessories(item, kTitleAccessories, dynamic_cast<CTable*>(product->GetAccessoryGroupIDPtr().MP), 0, levels,
                          IsSetCategory());
    }
}

void CDlgDirSel::AddCompatibleAdapters(QTreeWidgetItem* familyItem)
{
    const SLevels& levels = LevelsOf(familyItem);
    // Only root products that are control valves take part, so other products in the family are
    // passed over without an error.
    for (const auto& [item, valve] : RootProducts<CDB_ControlValve>(m_pArticleTree)) {
        CRankList adapters;
        m_pTADB->GetAccessoryList(&adapters, dynamic_cast<CTable*>(valve->GetCvAdapterGroupIDPtr().MP), 2);
        QString name;
        void* entry = nullptr;
        // The loop runs while GetFirst or GetNext returns nonzero. An entry comes as void*, which
        // dynamic_cast cannot take, so it is first turned back into the CData* it is held as.
        for (int more = adapters.GetFirst(name, entry); more; more = adapters.GetNext(name, entry)) {
            auto* adapter = dynamic_cast<CDB_Accessory*>(static_cast<CData*>(entry));
            if (!adapter)
                continue;
            InsertItem(m_pArticleTree, TitleUnder(item, kTitleAdapters), adapter->GetName(),
                       m_bCvSetCategory ? kImageAccessoryGreyed : kImageAccessory, std::make_unique<CTreeItemAdapter>(adapter, levels));
        }
    }
}

// Works in two passes: the database supplies the candidates for the valve, then the shown ones are
// ranked again by their own list key. The vector is the caller's, the actuators in it are not.
std::vector<CDB_Actuator*> CDlgDirSel::GetActuatorsForValve(CDB_ControlValve* valve, bool setFlag) const
{
    CRankList found;
    m_pTADB->GetActuatorListForCv(&found, valve, setFlag, 2);
    // Ascending by order key; an entry equal to its neighbour in name, actuator and key once.
    CRankList ordered;
    QString name;
    void* entry = nullptr;
    for (int more = found.GetFirst(name, entry); more; more = found.GetNext(name, entry)) {
        auto* actuator = dynamic_cast<CDB_Actuator*>(static_cast<CData*>(entry));
        if (actuator && IsShown(actuator))
            ordered.Add(name, actuator->GetListKey(), actuator, true, false);
    }
    std::vector<CDB_Actuator*> out;
    // This list was filled above with CDB_Actuator pointers, so its entries are cast straight back
    // to that type, unlike those of found, which are read as CData*. The type put in and the type
    // taken out must stay the same.
    for (int more = ordered.GetFirst(name, entry); more; more = ordered.GetNext(name, entry))
        out.push_back(static_cast<CDB_Actuator*>(entry));
    return out;
}

// Gives each control valve at the root its actuators, and each actuator two sources of
// accessories: its own group with category 0 and the tables of the sets it forms with this valve
// with category 2.
void CDlgDirSel::AddCompatibleActuators(QTreeWidgetItem* familyItem)
{
    const SLevels& levels = LevelsOf(familyItem);
    for (const auto& [item, valve] : RootProducts<CDB_ControlValve>(m_pArticleTree)) {
        for (CDB_Actuator* actuator : GetActuatorsForValve(valve, IsSetCategory())) {
            QTreeWidgetItem* actuatorItem = InsertItem(m_pArticleTree, TitleUnder(item, kTitleActuators), ActuatorItemText(actuator),
                                                       kImageArticle, std::make_unique<CTreeItemActuator>(actuator, valve, levels));
            // A deleted actuator is still listed, but nothing is hung below it.
            if (actuator->IsDeleted())
                continue;
            InsertAccessories(actuatorItem, kTitleAccessories, dynamic_cast<CTable*>(actuator->GetActAccessGroupIDPtr().MP), 0, levels,
                              m_bCvSetCategory);
            CTableSet* sets = valve->GetActrSetTab();
            if (!sets)
                continue;
            for (CDB_Set* set : SetsInTableOrder(*sets, valve->GetID(), actuator->GetID())) {
                const IDPTR table = set->GetAccessoryTableIDPtr();
                // The dynamic_cast lets only a ruled table through, so the static_cast after it
                // works on a checked object. These accessories share the title line with those of
                // the actuator's own group, but each group is sorted by name on its own.
                if (table.ID != QLatin1String("NO_ID") && dynamic_cast<CDB_RuledTable*>(table.MP))
                    InsertAccessories(actuatorItem, kTitleAccessories, static_cast<CTable*>(table.MP), 2, levels, m_bCvSetCategory);
            }
        }
    }
}

// The partners are inserted with the same item class as root products, so their details are shown
// the same way and StoreProductOf can read a checked partner.
void CDlgDirSel::AddCompatibleMeasuringValves(QTreeWidgetItem* familyItem)
{
    const SLevels& levels = LevelsOf(familyItem);
    for (const auto& [item, controller] : RootProducts<CDB_DpController>(m_pArticleTree)) {
        CRankList partners;
        m_pTADB->GetDpCMvSetList(&partners, controller);
        QString name;
        void* entry = nullptr;
        for (int more = partners.GetFirst(name, entry); more; more = partners.GetNext(name, entry)) {
            auto* valve = dynamic_cast<CDB_KelProduct*>(static_cast<CData*>(entry));
            if (!valve || !IsShown(valve))
                continue;
            QTreeWidgetItem* valveItem = InsertItem(m_pArticleTree, TitleUnder(item, kTitleMeasuringValves), valve->GetName(),
                                                    kImageArticle, std::make_unique<CTreeItemProduct>(valve, levels));
            // This call also covers the siblings after valveItem, so it relies on the valve just
            // inserted being the last child. Otherwise later partners would receive their
            // accessories twice.
            AddCompatibleAccessories(familyItem, valveItem);
        }
    }
}

// Painting is off while the items are added. No path returns before it is switched on again, and a
// new early exit would have to keep to that.
void CDlgDirSel::FillActuatorTree(QTreeWidgetItem* familyItem)
{
    m_pArticleTree->setUpdatesEnabled(false);
    const SLevels& levels = LevelsOf(familyItem);
    // Thermostatic heads by their lower setting, the others by their first force or torque.
    std::vector<std::pair<double, CDB_Actuator*>> actuators;
    for (CData* child : DirSelChildren(DirSelTypeProducts(m_pTADB, levels.type))) {
        auto* actuator = dynamic_cast<CDB_Actuator*>(child);
        // The products are fetched by type, which can span several families, so the family is
        // compared here.
        if (!actuator || !IsShown(actuator) || actuator->GetFamilyIDPtr().MP != levels.family)
            continue;
        const auto* head = dynamic_cast<CDB_ThermostaticActuator*>(actuator);
        // The conversion to double gives both kinds of actuator one key type, so that they fit in
        // the same sorted vector.
        DirSelInsertBeforeEqual(actuators, head ? double(head->GetMinSetting()) : actuator->GetMaxForceTorque(0), actuator);
    }
    for (const auto& [key, actuator] : actuators) {
        // The valve is null because the actuator stands at the root here, whereas
        // AddCompatibleActuators passes the valve it belongs to. Its accessories follow without a
        // title line.
        QTreeWidgetItem* item = InsertItem(m_pArticleTree, nullptr, ActuatorItemText(actuator), kImageArticle,
                                           std::make_unique<CTreeItemActuator>(actuator, nullptr, levels));
        if (!actuator->IsDeleted())
            InsertAccessories(item, 0, dynamic_cast<CTable*>(actuator->GetActAccessGroupIDPtr().MP), 0, levels, false);
    }
    m_pArticleTree->setUpdatesEnabled(true);
}

// Each case clears the info list itself instead of once at the top, so moving onto a title line,
// or having no current item, leaves the last article's rows in place.
void CDlgDirSel::OnArticleSelChanged()
{
    CTreeItemData* data = ItemData(m_pArticleTree->currentItem());
    if (!data)
        return;
    switch (data->GetKind()) {
    // Partner valves come through here as well, since they share the product kind. Only this case
    // changes the picture; for the other kinds it stays as it was.
    case kProduct: {
        CDB_Product* product = static_cast<CTreeItemProduct*>(data)->GetProduct();
        m_pInfoList->clear();
        WriteProductRows(product, m_pInfoList);
        ShowProductPicture(product);
        break;
    }
    case kAdapter:
        m_pInfoList->clear();
        WriteAdapterRows(static_cast<CTreeItemAdapter*>(data)->GetAdapter(), m_pInfoList);
        break;
    case kActuator:
        m_pInfoList->clear();
        WriteActuatorRows(static_cast<CTreeItemActuator*>(data)->GetActuator(), m_pInfoList);
        break;
    case kAccessory:
        m_pInfoList->clear();
        WriteAccessoryRows(static_cast<CTreeItemAccessory*>(data)->GetAccessory(), m_pInfoList);
        break;
    default: break;
    }
}

// Empties the details when the tree loses the focus. The current item and the checked articles are
// not touched.
void CDlgDirSel::OnArticleTreeKillFocus()
{
    m_pInfoList->clear();
    m_pInfoList->ClearStyles();
}
