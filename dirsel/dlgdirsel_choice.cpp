// The article choice of the direct selection: checking one product (with its measuring valve in
// a Dp-controller set category), one actuator, one adapter and any accessories, with the
// catalogue's accessory rules applied as the user checks. The item images carry the state.

#include "dirsel/dlgdirsel.h"

#include "catalogue/accessory.h"
#include "catalogue/actuator.h"
#include "catalogue/controlvalve.h"
#include "catalogue/product.h"
#include "catalogue/productset.h"
#include "catalogue/ruledtable.h"
#include "dirsel/dirselcatalogue.h"
#include "selection/keldatabase.h"
#include "ui/extlistctrl.h"
#include "ui/exttreectrl.h"

#include <algorithm>

namespace {

// Reads the product behind an article item, or null for no item or another kind. The kind test is
// what makes the static_cast valid, so the handle checks in this file can pass null handles,
// titles and owners of either sort through here. The three helpers below work the same way for
// their kinds.
CDB_Product* ChoiceProductOf(QTreeWidgetItem* item)
{
    CDlgDirSel::CTreeItemData* data = CDlgDirSel::ItemData(item);
    return data && data->GetKind() == CDlgDirSel::kProduct ? static_cast<CDlgDirSel::CTreeItemProduct*>(data)->GetProduct()
                                                            : nullptr;
}

CDB_Actuator* ChoiceActuatorOf(QTreeWidgetItem* item)
{
    CDlgDirSel::CTreeItemData* data = CDlgDirSel::ItemData(item);
    return data && data->GetKind() == CDlgDirSel::kActuator ? static_cast<CDlgDirSel::CTreeItemActuator*>(data)->GetActuator()
                                                             : nullptr;
}

CDB_Accessory* ChoiceAccessoryOf(QTreeWidgetItem* item)
{
    CDlgDirSel::CTreeItemData* data = CDlgDirSel::ItemData(item);
    return data && data->GetKind() == CDlgDirSel::kAccessory ? static_cast<CDlgDirSel::CTreeItemAccessory*>(data)->GetAccessory()
                                                              : nullptr;
}

CDB_Accessory* ChoiceAdapterOf(QTreeWidgetItem* item)
{
    CDlgDirSel::CTreeItemData* data = CDlgDirSel::ItemData(item);
    return data && data->GetKind() == CDlgDirSel::kAdapter ? static_cast<CDlgDirSel::CTreeItemAdapter*>(data)->GetAdapter() : nullptr;
}

// An entry for the accessory item as the item carries it.
CDlgDirSel::CAccessoryCheck ChoiceEntryFor(QTreeWidgetItem* item, CDB_Accessory* cause, bool userChecked, bool selected)
{
    auto* data = static_cast<CDlgDirSel::CTreeItemAccessory*>(CDlgDirSel::ItemData(item));
    return {data->GetAccessory(), cause, data->GetAccessoryCategory(), data->GetRuledTable(), item, userChecked, selected};
}

// The image doubles as the lock: greyed (7) and ruled (8) items ignore a click that would check
// them. Whatever changes an image here therefore also changes what the user may do next.
bool ChoiceIsLocked(int image) { return image == CDlgDirSel::kImageAccessoryGreyed || image == CDlgDirSel::kImageAccessoryRuled; }

// A copy of the child pointers, empty for a null item, so callers can pass the result of a failed
// FindTitle straight in.
std::vector<QTreeWidgetItem*> ChoiceChildren(QTreeWidgetItem* item)
{
    std::vector<QTreeWidgetItem*> out;
    for (int i = 0; item && i < item->childCount(); ++i)
        out.push_back(item->child(i));
    return out;
}

} // namespace

// Climbs past title lines to the nearest article: an accessory under "title, product" yields the
// product, and a measuring valve under its controller's title yields the controller. Null means
// the article stands at the top with nothing but titles above it, which ToggleActuator and
// ToggleProduct use to tell the cases apart.
QTreeWidgetItem* CDlgDirSel::GetOwnerItem(QTreeWidgetItem* item)
{
    for (QTreeWidgetItem* up = item ? item->parent() : nullptr; up; up = up->parent()) {
        CTreeItemData* data = ItemData(up);
        if (data && data->GetKind() != kTitle)
            return up;
    }
    return nullptr;
}

QTreeWidgetItem* CDlgDirSel::FindTitle(QTreeWidgetItem* item, int titleKind)
{
    for (QTreeWidgetItem* child : ChoiceChildren(item)) {
        CTreeItemData* data = ItemData(child);
        if (data && data->GetKind() == kTitle && static_cast<CTreeItemTitle*>(data)->GetTitleKind() == titleKind)
            return child;
    }
    return nullptr;
}

// In a valve set category the children go back to greyed even without force, so an adapter there
// cannot be picked by hand; elsewhere they become free again.
void CDlgDirSel::ResetChildImages(QTreeWidgetItem* item, bool force)
{
    for (QTreeWidgetItem* child : ChoiceChildren(item))
        SetItemImage(child, m_bCvSetCategory || force ? kImageAccessoryGreyed : kImageAccessory);
}

// Frees the items of all entries, including the unselected ones that only kept an item greyed. It
// must run while the items still exist, because it writes to them before the list is emptied.
void CDlgDirSel::ClearAccessoryChecks(std::vector<CAccessoryCheck>& list)
{
    for (const CAccessoryCheck& check : list)
        if (check.item)
            SetItemImage(check.item, kImageAccessory);
    list.clear();
}

// Takes the actuator's accessories with it but leaves the adapter alone, so callers that drop both
// also call ResetAdapter.
void CDlgDirSel::UncheckActuator()
{
    if (!m_hCheckedActuator)
        return;
    SetItemImage(m_hCheckedActuator, kImageArticle);
    m_hCheckedActuator = nullptr;
    ClearAccessoryChecks(m_vecActuatorAccessories);
}

void CDlgDirSel::ResetAdapter()
{
    if (!m_hCheckedAdapter)
        return;
    // The siblings are reset along with the adapter, since SelectAdapter greyed them when this one
    // was checked.
    ResetChildImages(m_hCheckedAdapter->parent(), false);
    m_hCheckedAdapter = nullptr;
}

void CDlgDirSel::OnArticleTreeClick(QTreeWidgetItem* item) { ToggleArticle(item); }

void CDlgDirSel::OnArticleTreeEnter()
{
    if (QTreeWidgetItem* caret = m_pArticleTree->currentItem())
        ToggleArticle(caret);
}

void CDlgDirSel::ToggleArticle(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Each toggle starts without a picture; of the four branches below only the product one can
    // lead to a new one, directly or when an actuator or accessory brings its product along.
    m_Picture = QImage();
    m_pPicture->setPixmap(QPixmap());
    CTreeItemData* data = ItemData(item);
    switch (data ? data->GetKind() : kTitle) {
    case kProduct: ToggleProduct(item, true); break;
    case kAdapter: ToggleAdapter(item); break;
    case kActuator: ToggleActuator(item); break;
    case kAccessory: ToggleAccessory(item); break;
    default: break;
    }
    // The toggles only change handles, choice lists and images. The selection list is rebuilt from
    // that state once, after they have all finished, so nested toggles need not keep it up to
    // date.
    RewriteSelectionList();
}

void CDlgDirSel::RewriteSelectionList()
{
    m_pSelectionList->clear();
    m_pSelectionList->ClearStyles();
    if (CDB_Product* product = ChoiceProductOf(m_hCheckedProduct))
        WriteProductRows(product, m_pSelectionList);
    if (m_bDpCSetCategory)
        if (CDB_Product* partner = ChoiceProductOf(m_hCheckedPartner))
            WriteProductRows(partner, m_pSelectionList);
    // Selected accessories by name; one used by pair is listed twice.
    const auto writeAccessories = [this](const std::vector<CAccessoryCheck>& list) {
        std::vector<const CAccessoryCheck*> selected;
        for (const CAccessoryCheck& check : list)
            if (check.selected && check.accessory)
                selected.push_back(&check);
        std::stable_sort(selected.begin(), selected.end(),
                         [](const CAccessoryCheck* a, const CAccessoryCheck* b) { return a->accessory->GetName() < b->accessory->GetName(); });
        for (const CAccessoryCheck* check : selected) {
            WriteAccessoryRows(check->accessory, m_pSelectionList);
            // For example, one selected entry whose table says "by pair" gives two description
            // blocks, though the choice list holds it once.
            if (check->ruledTable && check->ruledTable->IsByPair(check->accessory->GetIDPtr()))
                WriteAccessoryRows(check->accessory, m_pSelectionList);
        }
    };
    writeAccessories(m_vecProductAccessories);
    if (CDB_Accessory* adapter = ChoiceAdapterOf(m_hCheckedAdapter))
        WriteAdapterRows(adapter, m_pSelectionList);
    if (CDB_Actuator* actuator = ChoiceActuatorOf(m_hCheckedActuator))
        WriteActuatorRows(actuator, m_pSelectionList);
    writeAccessories(m_vecActuatorAccessories);
}

// Without full only the product and its partner are taken off; accessories, adapter and actuator
// stay. Callers that pass false have dealt with those themselves or still need them, as when an
// actuator brings in its valve.
void CDlgDirSel::UncheckProduct(bool full)
{
    if (m_hCheckedProduct)
        SetItemImage(m_hCheckedProduct, kImageArticle);
    if (m_bDpCSetCategory && m_hCheckedPartner)
        SetItemImage(m_hCheckedPartner, kImageArticle);
    m_hCheckedProduct = m_hCheckedPartner = nullptr;
    if (!full)
        return;
    ClearAccessoryChecks(m_vecProductAccessories);
    ResetAdapter();
    UncheckActuator();
}

void CDlgDirSel::ToggleProduct(QTreeWidgetItem* item, bool full)
{
    CDB_Product* product = ChoiceProductOf(item);
    if (!product)
        return;
    // A second click takes off the whole choice, whatever full says. In a Dp-controller set
    // category a click on either half of the pair does so, because neither is kept without the
    // other.
    if (item == m_hCheckedProduct || (m_bDpCSetCategory && item == m_hCheckedPartner)) {
        UncheckProduct(true);
        m_pInfoList->clear();
        return;
    }
    // An adapter or actuator can be checked before its product. If the product clicked now is the
    // one they belong to, they are kept and the product joins them; otherwise the old choice is
    // cleared first.
    const bool ownerOfChecked =
        !m_hCheckedProduct && ((m_hCheckedAdapter && GetOwnerItem(m_hCheckedAdapter) == item) ||
                               (m_hCheckedActuator && GetOwnerItem(m_hCheckedActuator) == item));
    if (!ownerOfChecked)
        UncheckProduct(full);
    SetItemImage(item, kImageArticleChecked);
    if (!m_bDpCSetCategory) {
        m_hCheckedProduct = item;
    } else if (QTreeWidgetItem* controller = GetOwnerItem(item)) {
        // A measuring valve under its Dp controller: the two go together.
        m_hCheckedPartner = item;
        m_hCheckedProduct = controller;
        SetItemImage(controller, kImageArticleChecked);
    } else {
        m_hCheckedProduct = item;
        // The controller itself was clicked, so its first measuring valve is taken as the partner.
        // A controller without listed valves is checked alone.
        QTreeWidgetItem* title = FindTitle(item, kTitleMeasuringValves);
        if (title && title->childCount() > 0) {
            m_hCheckedPartner = title->child(0);
            SetItemImage(m_hCheckedPartner, kImageArticleChecked);
        }
    }
    // The null owner tells CheckBuiltInAccessories that the item is a product, not an actuator.
    CheckBuiltInAccessories(item, nullptr);
    // The product handle is already set here, so ToggleActuator finds its owner checked and does
    // not call back. When ToggleActuator itself starts the change it passes full as false, which
    // keeps this step from toggling the actuator again.
    if (full && m_bCvSetCategory) {
        // A valve of a set goes with its first actuator.
        QTreeWidgetItem* title = FindTitle(item, kTitleActuators);
        if (title && title->childCount() > 0)
            ToggleActuator(title->child(0));
    }
    // Cleared only now because ToggleActuator above writes the actuator's description into the
    // same list; the article clicked has the last word.
    m_pInfoList->clear();
    WriteProductRows(product, m_pInfoList);
    ShowProductPicture(product);
}

void CDlgDirSel::ToggleActuator(QTreeWidgetItem* item)
{
    CDB_Actuator* actuator = ChoiceActuatorOf(item);
    if (!actuator)
        return;
    QTreeWidgetItem* owner = GetOwnerItem(item);
    if (item == m_hCheckedActuator) {
        // In a valve set category valve and actuator go together. The owner is the checked
        // product, so this call ends in UncheckProduct(true), which also takes off the actuator,
        // its accessories and the adapter.
        if (m_bCvSetCategory && owner) {
            ToggleProduct(owner, false);
        } else {
            m_hCheckedAdapter = nullptr;
            // All adapters are freed through the title and not through ResetAdapter, which does
            // nothing without a checked adapter: when no adapter fits the actuator, SelectAdapter
            // has greyed the whole group and checked none.
            ResetChildImages(FindTitle(owner, kTitleAdapters), false);
            UncheckActuator();
        }
    } else {
        ResetAdapter();
        UncheckActuator();
        SetItemImage(item, kImageArticleChecked);
        // Set before the product is touched, because ToggleProduct looks at this handle to see
        // that the actuator belongs to the valve being checked.
        m_hCheckedActuator = item;
        // An actuator listed on its own has no owner and stops here: no built-in accessories are
        // entered, no product changes and no adapter is looked for.
        if (owner) {
            CheckBuiltInAccessories(item, owner);
            // The product of another branch is taken off step by step. UncheckProduct(true) would
            // also take off the actuator that has just been checked.
            if (m_hCheckedProduct && m_hCheckedProduct != owner) {
                SetItemImage(m_hCheckedProduct, kImageArticle);
                if (m_bDpCSetCategory && m_hCheckedPartner)
                    SetItemImage(m_hCheckedPartner, kImageArticle);
                m_hCheckedProduct = m_hCheckedPartner = nullptr;
                ClearAccessoryChecks(m_vecProductAccessories);
            }
            if (m_bCvSetCategory && m_hCheckedProduct != owner)
                ToggleProduct(owner, false);
            // With the null argument the adapter is worked out from the checked actuator and its
            // valve, so both the handle and the actuator's place in the tree must be settled by
            // now.
            SelectAdapter(nullptr);
        }
    }
    m_pInfoList->clear();
    WriteActuatorRows(actuator, m_pInfoList);
}

void CDlgDirSel::ToggleAdapter(QTreeWidgetItem* item)
{
    CDB_Accessory* adapter = ChoiceAdapterOf(item);
    if (!adapter)
        return;
    QTreeWidgetItem* owner = GetOwnerItem(item);
    if (item == m_hCheckedAdapter) {
        // While an actuator is checked the other adapters stay greyed and only this one becomes
        // free to check again. Without an actuator nothing limits the choice, so the whole group
        // is reset.
        if (m_hCheckedActuator)
            SetItemImage(item, kImageAccessory);
        else
            ResetChildImages(item->parent(), false);
        m_hCheckedAdapter = nullptr;
    } else {
        if (ChoiceIsLocked(ItemImage(item)))
            return;
        // The adapter belongs to another product than the checked one, or, with no product
        // checked, to another than the actuator's. Everything is cleared first, so that the choice
        // stays within one branch of the tree.
        if ((m_hCheckedProduct && m_hCheckedProduct != owner) ||
            (!m_hCheckedProduct && m_hCheckedActuator && GetOwnerItem(m_hCheckedActuator) != owner))
            UncheckProduct(true);
        SelectAdapter(item);
    }
    m_pInfoList->clear();
    WriteAdapterRows(adapter, m_pInfoList);
}

// Checks one adapter of a group and greys the rest. With adapters A, B and C and B chosen, the
// images become 7, 6, 7, or 7, 8, 7 in a valve set category. When the actuator shares no adapter
// with the valve, all of them are greyed and the adapter handle is not set.
void CDlgDirSel::SelectAdapter(QTreeWidgetItem* item)
{
    CDB_Accessory* adapter = nullptr;
    QTreeWidgetItem* title = nullptr;
    if (item) {
        adapter = ChoiceAdapterOf(item);
        title = item->parent();
    } else {
        QTreeWidgetItem* owner = GetOwnerItem(m_hCheckedActuator);
        auto* valve = dynamic_cast<CDB_ControlValve*>(ChoiceProductOf(owner));
        if (!valve)
            return;
        title = FindTitle(owner, kTitleAdapters);
        if (!title)
            return;
        adapter = FindAdapter(valve, ChoiceActuatorOf(m_hCheckedActuator));
    }
    for (QTreeWidgetItem* child : ChoiceChildren(title)) {
        if (adapter && ChoiceAdapterOf(child) == adapter) {
            // The adapter of a set is part of the package and cannot be taken off.
            SetItemImage(child, m_bCvSetCategory ? kImageAccessoryRuled : kImageAccessoryChecked);
            m_hCheckedAdapter = child;
        } else {
            SetItemImage(child, kImageAccessoryGreyed);
        }
    }
}

// The valve's group decides the order and the comparison is by object, not by name. With A, B, C
// in the valve's group and C, B in the actuator's, the result is B.
CDB_Accessory* CDlgDirSel::FindAdapter(CDB_ControlValve* valve, CDB_Actuator* actuator)
{
    auto* valveGroup = valve ? dynamic_cast<CTable*>(valve->GetCvAdapterGroupIDPtr().MP) : nullptr;
    auto* actuatorGroup = actuator ? dynamic_cast<CTable*>(actuator->GetActAdapterGroupIDPtr().MP) : nullptr;
    if (!valveGroup || !actuatorGroup)
        return nullptr;
    const std::vector<CData*> offered = DirSelChildren(actuatorGroup);
    for (CData* child : DirSelChildren(valveGroup))
        if (auto* adapter = dynamic_cast<CDB_Accessory*>(child); adapter && std::find(offered.begin(), offered.end(), child) != offered.end())
            return adapter;
    return nullptr;
}

void CDlgDirSel::ToggleAccessory(QTreeWidgetItem* item)
{
    CDB_Accessory* accessory = ChoiceAccessoryOf(item);
    if (!accessory || ChoiceIsLocked(ItemImage(item)))
        return;
    const CAccessoryCheck entry = ChoiceEntryFor(item, nullptr, true, true);
    QTreeWidgetItem* owner = GetOwnerItem(item);
    const bool ofProduct = ChoiceProductOf(owner) != nullptr;
    std::vector<CAccessoryCheck>& list = ofProduct ? m_vecProductAccessories : m_vecActuatorAccessories;
    // The list holds the accessories of one checked owner only. If this owner is not the checked
    // one, the entries in the list belong to another article and must not be mixed with the new
    // one.
    const bool ownerChecked = ofProduct ? owner == m_hCheckedProduct || (m_bDpCSetCategory && owner == m_hCheckedPartner)
                                        : owner == m_hCheckedActuator;
    const auto showsSame = [accessory](const CAccessoryCheck& check) { return ChoiceAccessoryOf(check.item) == accessory; };
    const auto applyRules = [&] {
        ApplyAccessoryRules(item, owner, ofProduct, 0);
        ApplyAccessoryRules(item, owner, ofProduct, 1);
    };
    if (ownerChecked && std::any_of(list.begin(), list.end(), showsSame)) {
        // Only what the user checked can be unchecked; an accessory held by a rule stays.
        if (std::all_of(list.begin(), list.end(), [&](const CAccessoryCheck& c) { return !showsSame(c) || c.userChecked; })) {
            // The reverse search finds the last matching entry, and std::next(last).base() turns
            // it into a forward iterator to that same entry. For a match at index 2, last.base()
            // would point to index 3, and stepping on once brings it back to 2.
            const auto last = std::find_if(list.rbegin(), list.rend(), showsSame);
            list.erase(std::next(last).base());
            SetItemImage(item, kImageAccessory);
            RemoveRuleEntries(item, ofProduct);
        }
    } else if (!ownerChecked) {
        SetItemImage(item, kImageAccessoryChecked);
        // The old accessories, adapter and actuator go before the owner is toggled: ToggleProduct
        // with full false leaves them alone, and clearing the list afterwards would lose the
        // built-in entries that toggling the owner adds.
        ClearAccessoryChecks(list);
        ResetAdapter();
        UncheckActuator();
        if (ofProduct)
            ToggleProduct(owner, false);
        else
            ToggleActuator(owner);
        applyRules();
        // Toggling the owner or applying the rules may already have entered this item, for
        // instance as a built-in accessory. It then keeps that entry and does not get a second one
        // as the user's choice.
        if (std::none_of(list.begin(), list.end(), [item](const CAccessoryCheck& c) { return c.item == item; }))
            list.push_back(entry);
    } else {
        SetItemImage(item, kImageAccessoryChecked);
        list.push_back(entry);
        applyRules();
    }
    m_pInfoList->clear();
    WriteAccessoryRows(accessory, m_pInfoList);
}

// Turns the rules of one accessory into entries with that accessory as their cause, which is how
// RemoveRuleEntries finds them again. Only siblings under the same title are considered, so a
// related accessory without an item there has no effect. The rules of an implied accessory are not
// followed further.
void CDlgDirSel::ApplyAccessoryRules(QTreeWidgetItem* item, QTreeWidgetItem* owner, bool ofProduct, int index)
{
    CDB_Accessory* accessory = ChoiceAccessoryOf(item);
    if (!accessory)
        return;
    std::vector<CData*> excludedSeries;
    auto* seriesRules = dynamic_cast<CDB_RuledTableBase*>(m_pTADB ? m_pTADB->Get(QStringLiteral("ACCSERIESRULES")).MP : nullptr);
    if (CData* series = accessory->GetAccessorySeriesIDPtr().MP; seriesRules && series)
        seriesRules->GetExcluded(series, excludedSeries);
    std::vector<CData*> ruled;
    CData* group = nullptr;
    if (CDB_Product* product = ChoiceProductOf(owner))
        group = product->GetAccessoryGroupIDPtr().MP;
    else if (CDB_Actuator* actuator = ChoiceActuatorOf(owner))
        group = actuator->GetActAccessGroupIDPtr().MP;
    // A group that is not a CDB_RuledTable brings no rules of its own; only the series exclusions
    // then apply.
    if (auto* table = dynamic_cast<CDB_RuledTable*>(group))
        table->GetRuledList(index, accessory, ruled);

    std::vector<CAccessoryCheck>& list = ofProduct ? m_vecProductAccessories : m_vecActuatorAccessories;
    const std::vector<QTreeWidgetItem*> siblings = ChoiceChildren(item->parent());
    // Callers run index 0 and then 1, so a sibling of an excluded series is entered twice with the
    // same cause. RemoveRuleEntries drops all entries of a cause, so both go together.
    for (CData* series : excludedSeries) {
        for (QTreeWidgetItem* sibling : siblings) {
            CDB_Accessory* other = ChoiceAccessoryOf(sibling);
            if (!series || !other || other->GetAccessorySeriesIDPtr().MP != series)
                continue;
            SetItemImage(sibling, kImageAccessoryGreyed);
            list.push_back(ChoiceEntryFor(sibling, accessory, false, false));
        }
    }
    // Comes after the series loop, so an implied accessory from an excluded series ends with image
    // 8 and not 7. Only implied entries (index 1) are marked selected and so reach the selection
    // list; excluded ones just hold the item greyed.
    for (CData* related : ruled) {
        for (QTreeWidgetItem* sibling : siblings) {
            if (!related || ChoiceAccessoryOf(sibling) != related)
                continue;
            list.push_back(ChoiceEntryFor(sibling, accessory, false, index == 1));
            SetItemImage(sibling, index == 1 ? kImageAccessoryRuled : kImageAccessoryGreyed);
        }
    }
    m_pArticleTree->viewport()->update();
}

// If A and B both exclude C, the list holds C twice, once for each cause. Unchecking A removes its
// entry, but C stays greyed until B is unchecked too. Built-in entries have no cause and are left
// in place.
void CDlgDirSel::RemoveRuleEntries(QTreeWidgetItem* item, bool ofProduct)
{
    CDB_Accessory* accessory = ChoiceAccessoryOf(item);
    std::vector<CAccessoryCheck>& list = ofProduct ? m_vecProductAccessories : m_vecActuatorAccessories;
    // Runs backwards so that erasing an entry does not shift those still to be visited; the test
    // comes before the decrement is used, which also covers an empty list.
    for (auto i = list.size(); i-- > 0;) {
        if (list[i].cause != accessory || list[i].userChecked)
            continue;
        QTreeWidgetItem* freed = list[i].item;
        list.erase(list.begin() + std::ptrdiff_t(i));
        if (std::none_of(list.begin(), list.end(), [freed](const CAccessoryCheck& c) { return c.item == freed; }))
            SetItemImage(freed, kImageAccessory);
    }
}

// Enters the accessories that come with an article as selected but not checked by the user, with
// the ruled image, so a click cannot take them off. A null owner means the item is a product;
// otherwise it is an actuator and owner is the article above it. Their own exclusions and
// implications are applied at once.
void CDlgDirSel::CheckBuiltInAccessories(QTreeWidgetItem* item, QTreeWidgetItem* owner)
{
    const bool ofProduct = owner == nullptr;
    std::vector<CDB_RuledTableBase*> tables;
    if (ofProduct) {
        CDB_Product* product = ChoiceProductOf(item);
        if (product)
            tables.push_back(dynamic_cast<CDB_RuledTableBase*>(product->GetAccessoryGroupIDPtr().MP));
    } else if (CDB_Actuator* actuator = ChoiceActuatorOf(item)) {
        tables.push_back(dynamic_cast<CDB_RuledTableBase*>(actuator->GetActAccessGroupIDPtr().MP));
        // In a set category the set's own accessory table builds in too.
        auto* valve = dynamic_cast<CDB_ControlValve*>(ChoiceProductOf(owner));
        CTableSet* sets = m_bCvSetCategory && valve ? valve->GetActrSetTab() : nullptr;
        // The set is looked up by the pair of valve and actuator; without a match only the
        // actuator's own table counts.
        if (CDB_Set* set = sets ? sets->FindSet(valve->GetID(), actuator->GetID()) : nullptr)
            tables.push_back(dynamic_cast<CDB_RuledTableBase*>(set->GetAccessoryTableIDPtr().MP));
    }
    QTreeWidgetItem* title = FindTitle(item, kTitleAccessories);
    if (!title)
        return;
    std::vector<CAccessoryCheck>& list = ofProduct ? m_vecProductAccessories : m_vecActuatorAccessories;
    for (CDB_RuledTableBase* table : tables) {
        std::vector<CData*> builtIn;
        // A group that is missing or of another class was stored as null by the cast above and
        // builds nothing in.
        if (table)
            table->GetBuiltIn(builtIn);
        for (CData* accessory : builtIn) {
            for (QTreeWidgetItem* child : ChoiceChildren(title)) {
                if (!accessory || ChoiceAccessoryOf(child) != accessory)
                    continue;
                SetItemImage(child, kImageAccessoryRuled);
                list.push_back(ChoiceEntryFor(child, nullptr, false, true));
                ApplyAccessoryRules(child, item, ofProduct, 0);
                ApplyAccessoryRules(child, item, ofProduct, 1);
            }
        }
    }
}
