/*
 * Feeds the linked criteria combos of a valve selection from trees built once out of the
 * selectable valves and the control types of their actuators. PrepareProducts must run first: it
 * sorts each valve into the tree of its range, one level per criterion. A fill then looks up the
 * remembered choice of the level above, gathers the entries below it, merges equal texts into one
 * item and remembers the item it selects. Combos therefore have to be filled from the top level
 * down, and a user's change has to go through SaveSelection before the lower ones are refilled.
 * The readers turn the current item back into its catalogue reference or control type.
 */
#include "indsel/dialogs/dlgselcombohelper.h"

#include "catalogue/controlprops.h"
#include "catalogue/electroactuator.h"
#include "catalogue/product.h"
#include "catalogue/valves.h"
#include "catalogue/values.h"
#include "core/appservices.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "selection/keldatabase.h"

#include <climits>

namespace {

// The All item's text of each level in individual mode (0: none).
constexpr int kComboHelperAllText[CDlgSelComboHelperBase::kLevelCount] = {0, 0, 22780, 22781, 21464, 21465, 21466};
// Availability mode of the candidate test, and the exclusion context of the selection dialogs.
constexpr int kComboHelperSelectable = 0;
constexpr int kComboHelperContext = 1;
// Control types in the order the candidates are added, and their fixed combo order.
constexpr int kComboHelperCtrlTypes[] = {eCtrlTypeProportional, eCtrlType3Point, eCtrlTypeOnOff};
// Marks a position of a path that has no node yet, so real node numbers have to stay below it.
constexpr quint16 kComboHelperNoNode = 0xFFFF;

// The integer of a catalogue entry's first ID string; 0 when it is none.
int ComboHelperNumber(const CData* p)
{
    const auto* s = dynamic_cast<const CDB_StringID*>(p);
    return s ? s->GetID1().trimmed().toInt() : 0;
}

QString ComboHelperText(const CData* p)
{
    const auto* s = dynamic_cast<const CDB_String*>(p);
    return s ? s->GetString() : QString();
}

// The fixed place of a control type in its combo; -1 for another type.
int ComboHelperCtrlTypeKey(int ctrlType)
{
    switch (ctrlType) {
    case eCtrlTypeProportional: return 0;
    case eCtrlType3Point: return 1;
    case eCtrlTypeOnOff: return 2;
    default: return -1;
    }
}

// The sorted list stores a pointer per text, and here it carries an item number that must not be
// dereferenced. Number 0 looks like a null pointer, so whether a text was found has to be read
// from the result of FindText and not from the data.
void* ComboHelperData(quint16 item) { return reinterpret_cast<void*>(quintptr(item)); }
quint16 ComboHelperItem(void* data) { return quint16(reinterpret_cast<quintptr>(data)); }

} // namespace

CDlgSelComboHelperBase::CDlgSelComboHelperBase(int family, int mode) : m_pDB(GetpKELDB()), m_iFamily(family), m_iMode(mode)
{
    // Stays in force when the size table or its DN_50 entry is not found. No size number exceeds
    // it, so batch mode then puts every valve into range 1.
    m_iSizeBoundary = INT_MAX;
    if (!m_pDB)
        return;
    if (auto* sizes = dynamic_cast<CTable*>(m_pDB->Get(QStringLiteral("DN_TAB")).MP))
        if (CData* dn50 = sizes->Get(QStringLiteral("DN_50")))
            m_iSizeBoundary = ComboHelperNumber(dn50);
}

CDlgSelComboHelperBase::~CDlgSelComboHelperBase() = default;

// Mode 0 puts the type above the control type. Mode 1 swaps them, because there one control-type
// combo stands above the type combos of both ranges. Another mode sets no order here, and without
// a full order PrepareProducts adds no candidates.
CDlgSelComboHelperPIBCV::CDlgSelComboHelperPIBCV(int mode) : CDlgSelComboHelperBase(0, mode)
{
    if (mode == 0)
        SetLevelOrder({0, 1, 2, 3, 4, 5, 6});
    else if (mode == 1)
        SetLevelOrder({1, 0, 2, 3, 4, 5, 6});
}

// Differs from the class above only in family 1, which makes PrepareProducts ask for another set
// of valve tables.
CDlgSelComboHelperDpCBCV::CDlgSelComboHelperDpCBCV(int mode) : CDlgSelComboHelperBase(1, mode)
{
    if (mode == 0)
        SetLevelOrder({0, 1, 2, 3, 4, 5, 6});
    else if (mode == 1)
        SetLevelOrder({1, 0, 2, 3, 4, 5, 6});
}

// Goes by the position in the order, not by the level's number: with the order 1, 0, 2 the level
// before 0 is 1 and the level before 2 is 0. The top level and a level not in the order both give
// -1.
int CDlgSelComboHelperBase::GetPrevLevel(int level) const
{
    for (std::size_t i = 0; i < m_LevelOrder.size(); ++i)
        if (m_LevelOrder[i] == level)
            return i == 0 ? -1 : m_LevelOrder[i - 1];
    return -1;
}

// ---- The candidates -------------------------------------------------------------------------

int CDlgSelComboHelperBase::ActuatorCtrlTypes(const CDB_RegulatingValve* valve) const
{
    auto* group = dynamic_cast<CTable*>(valve->GetActuatorGroupIDPtr().MP);
    if (!group)
        return 0;
    constexpr int kAll = (1 << eCtrlTypeProportional) | (1 << eCtrlType3Point) | (1 << eCtrlTypeOnOff);
    int types = 0;
    const CDataIndex& children = group->GetChildren();
    for (int i = 0; i < children.GetCount() && types != kAll; ++i) {
        const auto* actuator = dynamic_cast<const CDB_ElectroActuator*>(children.At(i));
        if (!actuator || !actuator->IsSelectable(kComboHelperSelectable)
            || m_pDB->IsProductExcluded(actuator, kComboHelperContext))
            continue;
        for (int type : kComboHelperCtrlTypes)
            if (actuator->HasSignalKind(type, false))
                types |= 1 << type;
    }
    return types;
}

// Rebuilds the trees from nothing, so a second call adds no duplicates. The item records and
// remembered choices are not touched, and they hold node numbers of the former trees, so the
// combos need a new fill afterwards.
void CDlgSelComboHelperBase::PrepareProducts()
{
    for (auto& tree : m_Trees)
        for (ChildMap& level : tree)
            level.clear();
    if ((m_iFamily != 0 && m_iFamily != 1) || !m_pDB || m_LevelOrder.size() != kLevelCount)
        return;
    std::vector<QString> names;
    m_pDB->GetCvTableNames(names, m_iFamily == 0 ? 2 : 7);
    for (const QString& name : names) {
        auto* table = name.isEmpty() ? nullptr : dynamic_cast<CTable*>(m_pDB->Get(name).MP);
        if (!table)
            continue;
        const CDataIndex& children = table->GetChildren();
        for (int i = 0; i < children.GetCount(); ++i) {
            const auto* valve = dynamic_cast<const CDB_RegulatingValve*>(children.At(i));
            if (!valve || !valve->IsSelectable(kComboHelperSelectable) || m_pDB->IsProductExcluded(valve, kComboHelperContext))
                continue;
            int range = 0;
            // Individual mode keeps everything in tree 0. Batch mode splits at the boundary, which
            // itself belongs to range 1: with a boundary of 50, size 50 goes to range 1 and size
            // 65 to range 2.
            if (m_iMode == 1)
                range = ComboHelperNumber(valve->GetSizeIDPtr().MP) > m_iSizeBoundary ? 2 : 1;
            const int types = ActuatorCtrlTypes(valve);
            // A valve enters the tree once per control type, so one with two usable types gives
            // two paths that differ at the control-type level.
            for (int type : kComboHelperCtrlTypes)
                if (types & (1 << type))
                    AddCandidate(type, valve, range);
        }
    }
}

// Leaves the child number unset, since only AddCandidate knows the node below. The PN level yields
// no reference or text here because a valve can have several PNs, which AddCandidate collects
// itself.
CDlgSelComboHelperBase::SEntry CDlgSelComboHelperBase::EntryOf(int level, int ctrlType, const CDB_RegulatingValve* v,
                                                               int range) const
{
    SEntry e;
    e.range = qint8(range);
    switch (level) {
    case eType: e.ref = v->GetTypeIDPtr(); e.text = v->GetType(); break;
    case eCtrlType:
        e.ctrlType = ctrlType;
        e.text = CDB_ControlProperties::GetCtrlTypeStr(ctrlType, true);
        break;
    case eFamily: e.ref = v->GetFamilyIDPtr(); e.text = v->GetFamily(); break;
    case eBodyMaterial: e.ref = v->GetBodyMaterialIDPtr(); e.text = v->GetBodyMaterial(); break;
    case eConnect: e.ref = v->GetConnectIDPtr(); e.text = v->GetConnect(); break;
    case eVersion: e.ref = v->GetVersionIDPtr(); e.text = v->GetVersion(); break;
    default: break;
    }
    return e;
}

// Adds one path through the tree of the range. A level maps a node number to the entries below
// that node, and an entry's child is a node number in the next level's map. The PN level must be
// last in the order: its entries get no child, and the code for the other levels uses the position
// after their own.
void CDlgSelComboHelperBase::AddCandidate(int ctrlType, const CDB_RegulatingValve* valve, int range)
{
    std::array<ChildMap, kLevelCount>& tree = m_Trees[range];
    CSortedList pnList;
    valve->GetPNList(&pnList);
    std::vector<SEntry> pns;
    pnList.ForEach([&pns, range](const QString& text, double, void* data) {
        SEntry e;
        e.text = text;
        e.ref = static_cast<CData*>(data)->GetIDPtr();
        e.range = qint8(range);
        pns.push_back(e);
    });
    // The path of node numbers, position by position; the walk stops where the tree lacks the
    // valve's value, from which the rest is built.
    std::array<quint16, kLevelCount> path;
    path.fill(kComboHelperNoNode);
    path[0] = 0;
    int stop = 0;
    for (; stop < kLevelCount; ++stop) {
        const int level = m_LevelOrder[stop];
        const auto parent = tree[level].find(path[stop]);
        if (parent == tree[level].end())
            break;
        if (level == ePN) {
            bool missing = false;
            for (const SEntry& pn : pns)
                missing = missing || !FindEntryByText(parent->second, pn.text);
            if (!missing)
                return; // the whole path exists already
            break;
        }
        const SEntry* found = FindEntryByText(parent->second, EntryOf(level, ctrlType, valve, range).text);
        if (!found)
            break;
        path[stop + 1] = quint16(found->child);
    }
    // Runs from the bottom up so that the child's number is known when its parent entry is
    // written. If a second valve shares type and control type with the first but has a new family,
    // stop is 2: the levels below each get a new node 1, and the family entry with child 1 joins
    // the existing node 0.
    for (int pos = kLevelCount - 1; pos >= stop; --pos) {
        const int level = m_LevelOrder[pos];
        ChildMap& map = tree[level];
        // Nodes are numbered from 0 without gaps and are not removed singly, so the map's size is
        // the next free number. It has to be read before the list is created in the next step.
        if (path[pos] == kComboHelperNoNode)
            path[pos] = quint16(map.size());
        std::vector<SEntry>& list = map[path[pos]];
        if (level == ePN) {
            for (const SEntry& pn : pns)
                if (!FindEntryByText(list, pn.text))
                    list.push_back(pn);
            continue;
        }
        SEntry e = EntryOf(level, ctrlType, valve, range);
        e.child = qint16(path[pos + 1]);
        list.push_back(e);
    }
}

const CDlgSelComboHelperBase::SEntry* CDlgSelComboHelperBase::FindEntryByText(const std::vector<SEntry>& entries,
                                                                              const QString& text)
{
    for (const SEntry& e : entries)
        if (e.text == text)
            return &e;
    return nullptr;
}

// ---- The fills ------------------------------------------------------------------------------

void CDlgSelComboHelperBase::Register(const ICriteriaCombo* combo, int level, int range)
{
    // The first registration stays.
    m_ComboLevel.emplace(combo, level);
    m_ComboRange.emplace(combo, range);
}

// Collects the nodes whose entries the combo may show. A merged or All item has several entries,
// so it can yield several parents. The choice is read from what SaveSelection stored, not from the
// combo above.
void CDlgSelComboHelperBase::GetParentNodes(const ICriteriaCombo* combo, std::vector<quint16>& parents) const
{
    parents.clear();
    const int level = m_ComboLevel.at(combo);
    const int range = m_ComboRange.at(combo);
    const int prev = GetPrevLevel(level);
    // The shared control-type combo of batch mode is remembered in group 0; each range's type
    // combo takes the entries of its own tree from it.
    const int group = prev == eCtrlType ? 0 : GroupOf(range);
    const SItemRecord* record = nullptr;
    if (prev >= 0 && m_Remembered[group][prev]) {
        const auto it = m_Items[group][prev].find(*m_Remembered[group][prev]);
        if (it != m_Items[group][prev].end())
            record = &it->second;
    }
    // The top level has no level above it, so it starts at the root, node 0.
    if (!record || record->entries.empty()) {
        parents.push_back(0);
        return;
    }
    // Node numbers count separately in each tree, so a child from another range would point to a
    // wrong node. If no entry of the choice belongs to this range, the parents stay empty and so
    // does the combo.
    for (const SEntry& e : record->entries)
        if (e.range == range && e.child >= 0)
            parents.push_back(quint16(e.child));
}

void CDlgSelComboHelperBase::FillLevel(ICriteriaCombo* combo, int level, int range, const QString& prevID, int allTextId)
{
    if (!combo || range < 0 || range >= kRangeCount)
        return;
    Register(combo, level, range);
    // A combo registered for another level or range is filled as it was registered.
    level = m_ComboLevel.at(combo);
    range = m_ComboRange.at(combo);
    std::vector<quint16> parents;
    GetParentNodes(combo, parents);
    std::map<quint16, SItemRecord>& items = m_Items[GroupOf(range)][level];
    items.clear();
    const bool individual = m_iMode == 0;
    quint16 next = 0;
    // In individual mode item 0 stands for All: its flag 0 marks it as no single value, and it
    // collects every entry, so choosing it opens all branches below. Values then count from 1, in
    // batch mode from 0.
    if (individual)
        items[next++] = SItemRecord{0, {}};
    CSortedList list;
    std::optional<quint16> select;
    const ChildMap& map = m_Trees[range][level];
    for (quint16 parent : parents) {
        const auto children = map.find(parent);
        if (children == map.end())
            continue;
        for (const SEntry& e : children->second) {
            if (individual)
                items[0].entries.push_back(e);
            const QString text = ComboHelperText(e.ref.MP);
            void* data = nullptr;
            // The same text under two parents becomes one item that keeps both entries, so the
            // next level is filled from both branches.
            if (list.FindText(text, &data)) {
                items[ComboHelperItem(data)].entries.push_back(e);
                continue;
            }
            items[next] = SItemRecord{1, {e}};
            // Item numbers follow the order of discovery, while the list sorts by the catalogue
            // number. The number stored with the text links the two.
            list.Add(text, ComboHelperNumber(e.ref.MP), ComboHelperData(next));
            // Only the first entry met for a text is compared, so the earlier ID has to be that
            // entry's own to be selected again.
            if (!prevID.isEmpty() && e.ref.ID == prevID)
                select = next;
            ++next;
        }
    }
    FillComboFromList(combo, list, select, individual ? allTextId : 0);
    SaveSelection(combo);
}

// An All item appears only above two or more values. Without a value to select, the first item is
// chosen, which is All where it exists, and an empty combo gets -1. A combo with a single item is
// disabled because there is nothing to choose.
void CDlgSelComboHelperBase::FillComboFromList(ICriteriaCombo* combo, CSortedList& list, std::optional<quint16> select,
                                               int allTextId)
{
    combo->ClearItems();
    if (allTextId != 0 && list.GetCount() >= 2)
        combo->AppendItem(AppServices().LoadLocalizedString(allTextId), 0);
    list.ForEach([combo](const QString& text, double, void* data) { combo->AppendItem(text, ComboHelperItem(data)); });
    int at = combo->ItemCount() > 0 ? 0 : -1;
    if (select)
        for (int i = 0; i < combo->ItemCount(); ++i)
            if (combo->ItemDataAt(i) == *select) {
                at = i;
                break;
            }
    combo->SetCurrentItem(at);
    combo->EnableCombo(combo->ItemCount() > 1);
}

// The type has no All text, so its combo offers values only, even in individual mode.
void CDlgSelComboHelperBase::FillComboType(ICriteriaCombo* combo, int range, const QString& prevID)
{
    FillLevel(combo, eType, range, prevID, kComboHelperAllText[eType]);
}

void CDlgSelComboHelperBase::FillComboFamily(ICriteriaCombo* combo, int range, const QString& prevID)
{
    FillLevel(combo, eFamily, range, prevID, kComboHelperAllText[eFamily]);
}

void CDlgSelComboHelperBase::FillComboBodyMaterial(ICriteriaCombo* combo, int range, const QString& prevID)
{
    FillLevel(combo, eBodyMaterial, range, prevID, kComboHelperAllText[eBodyMaterial]);
}

void CDlgSelComboHelperBase::FillComboConnect(ICriteriaCombo* combo, int range, const QString& prevID)
{
    FillLevel(combo, eConnect, range, prevID, kComboHelperAllText[eConnect]);
}

void CDlgSelComboHelperBase::FillComboVersion(ICriteriaCombo* combo, int range, const QString& prevID)
{
    FillLevel(combo, eVersion, range, prevID, kComboHelperAllText[eVersion]);
}

void CDlgSelComboHelperBase::FillComboPN(ICriteriaCombo* combo, int range, const QString& prevID)
{
    FillLevel(combo, ePN, range, prevID, kComboHelperAllText[ePN]);
}

void CDlgSelComboHelperBase::FillComboCtrlType(ICriteriaCombo* combo, int range, int prevCtrlType)
{
    if (!combo || range < 0 || range >= kRangeCount)
        return;
    Register(combo, eCtrlType, range);
    const int level = m_ComboLevel.at(combo);
    range = m_ComboRange.at(combo);
    std::vector<quint16> parents;
    GetParentNodes(combo, parents);
    std::map<quint16, SItemRecord>& items = m_Items[GroupOf(range)][level];
    items.clear();
    const bool individual = m_iMode == 0;
    quint16 next = 0;
    if (individual)
        items[next++] = SItemRecord{0, {}};
    // One shared combo over both batch ranges.
    std::vector<int> ranges = individual ? std::vector<int>{0} : std::vector<int>{1, 2};
    CSortedList list;
    std::optional<quint16> select;
    // The same parent number is looked up in both batch trees. This holds because the control type
    // is the top level there and the only parent is the root, 0 in either tree.
    for (quint16 parent : parents)
        for (int r : ranges) {
            const ChildMap& map = m_Trees[r][level];
            const auto children = map.find(parent);
            if (children == map.end())
                continue;
            for (const SEntry& e : children->second) {
                if (individual)
                    items[0].entries.push_back(e);
                void* data = nullptr;
                if (list.FindText(e.text, &data)) {
                    // In batch mode a control type found in both ranges becomes one item with an
                    // entry for each. GetParentNodes later picks the entry of its own range, so
                    // each type combo gets the right child.
                    items[ComboHelperItem(data)].entries.push_back(e);
                    continue;
                }
                items[next] = SItemRecord{1, {e}};
                // A control type outside the three gets its number but no place in the combo.
                if (const int key = ComboHelperCtrlTypeKey(e.ctrlType); key >= 0)
                    list.Add(e.text, key, ComboHelperData(next));
                // A previous type that matches no entry leaves the selection empty, and the combo
                // falls back to its first item.
                if (e.ctrlType == prevCtrlType)
                    select = next;
                ++next;
            }
        }
    // The 0 means no All item here, although individual mode has reserved record 0, so the shown
    // values keep their numbers from 1.
    FillComboFromList(combo, list, select, 0);
    SaveSelection(combo);
}

// ---- Readers --------------------------------------------------------------------------------

void CDlgSelComboHelperBase::SaveSelection(const ICriteriaCombo* combo)
{
    const auto level = m_ComboLevel.find(combo);
    if (level == m_ComboLevel.end())
        return;
    const int group = GroupOf(m_ComboRange.at(combo));
    const int at = combo->CurrentItem();
    if (at < 0)
        m_Remembered[group][level->second].reset();
    else
        m_Remembered[group][level->second] = quint16(combo->ItemDataAt(at));
}

// Gives null for a null or unregistered combo, for no current item and for an item without a
// record. The pointer leads into the records of the level, which the next fill of that level
// clears, so it must not be kept.
const CDlgSelComboHelperBase::SItemRecord* CDlgSelComboHelperBase::GetItemEntries(const ICriteriaCombo* combo) const
{
    if (!combo)
        return nullptr;
    const auto level = m_ComboLevel.find(combo);
    const int at = combo->CurrentItem();
    if (level == m_ComboLevel.end() || at < 0)
        return nullptr;
    const auto& items = m_Items[GroupOf(m_ComboRange.at(combo))][level->second];
    const auto it = items.find(quint16(combo->ItemDataAt(at)));
    return it == items.end() ? nullptr : &it->second;
}

// The first entry speaks for all entries merged under its text. The All item, flag 0, gives the
// null reference, so callers see it as no restriction to one value.
IDPTR CDlgSelComboHelperBase::GetSelIDPtr(const ICriteriaCombo* combo) const
{
    const SItemRecord* r = GetItemEntries(combo);
    return r && r->flag != 0 && !r->entries.empty() ? r->entries.front().ref : _NULL_IDPTR;
}

QString CDlgSelComboHelperBase::GetSelID(const ICriteriaCombo* combo) const { return GetSelIDPtr(combo).ID; }

// The counterpart for the control-type combo, where entries carry a type number and no catalogue
// reference. It gives -1 if no single value is chosen.
int CDlgSelComboHelperBase::GetSelItemData(const ICriteriaCombo* combo) const
{
    const SItemRecord* r = GetItemEntries(combo);
    return r && r->flag != 0 && !r->entries.empty() ? r->entries.front().ctrlType : -1;
}

// Only looks up the position and changes no selection: the caller has to set the item itself. An
// ID matches only as the first entry of an item, and -1 means not found.
int CDlgSelComboHelperBase::SelectItemByID(const ICriteriaCombo* combo, const QString& ID) const
{
    const auto level = combo ? m_ComboLevel.find(combo) : m_ComboLevel.end();
    if (level == m_ComboLevel.end())
        return -1;
    const auto& items = m_Items[GroupOf(m_ComboRange.at(combo))][level->second];
    for (int i = 0; i < combo->ItemCount(); ++i) {
        const auto it = items.find(quint16(combo->ItemDataAt(i)));
        // The All item's first entry is only the first of its values.
        if (it != items.end() && it->second.flag != 0 && !it->second.entries.empty()
            && it->second.entries.front().ref.ID == ID)
            return i;
    }
    return -1;
}

// Searches like SelectItemByID, but by control type, and likewise leaves the combo as it is.
int CDlgSelComboHelperBase::SelectItemByData(const ICriteriaCombo* combo, int ctrlType) const
{
    const auto level = combo ? m_ComboLevel.find(combo) : m_ComboLevel.end();
    if (level == m_ComboLevel.end())
        return -1;
    const auto& items = m_Items[GroupOf(m_ComboRange.at(combo))][level->second];
    for (int i = 0; i < combo->ItemCount(); ++i) {
        const auto it = items.find(quint16(combo->ItemDataAt(i)));
        if (it != items.end() && it->second.flag != 0 && !it->second.entries.empty()
            && it->second.entries.front().ctrlType == ctrlType)
            return i;
    }
    return -1;
}
