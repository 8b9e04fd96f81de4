// What the catalogue offers the pressure-maintenance dialog: the type and make-up combos, when
// Suggest may be pressed, and which preferences some product can satisfy for the choices.

#include "pressure/ui/dlgindselpressuremaintenance.h"

#include "app/mainframe.h"
#include "catalogue/dromel.h"
#include "catalogue/values.h"
#include "catalogue/vessel.h"
#include "core/table.h"
#include "pressure/select/selectpmlist.h"
#include "ui/extcombobox.h"

#include <QPushButton>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using P = CPMWQPrefs;

// Snapshots: a table's cursor is its own, so nested walks of one table would interleave.
std::vector<CData*> ChildrenOf(CTable* table)
{
    std::vector<CData*> out;
    if (!table)
        return out;
    // The walk ends at the first entry with an empty ID. Entries without an object are left out,
    // so callers need no null check on the elements.
    for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext())
        if (p->MP)
            out.push_back(p->MP);
    return out;
}

// Bits count from 0: for the value 6, bits 1 and 2 are set and bit 0 is not.
bool Bit(int value, int bit) { return (value >> bit) & 1; }

// The make-up kinds a unit brings itself (values 2 and 4, or 0): a refillable make-up device
// takes a treatment module (4); units and degassers with the make-up function, and plain
// make-up devices, make up untreated water (2).
int OwnMakeUpKinds(const CDB_Dromel& unit)
{
    // Bit 1 of the functions is make-up. Without it the result is 0, which sends MarkUnits to the
    // unit's make-up group instead.
    if (!Bit(unit.m_iFunctions, 1))
        return 0;
    const int type = unit.GetDromelType();
    const auto* device = dynamic_cast<const CDB_DromelBrumoSkelo*>(&unit);
    // Decided before the general type test, since only a make-up device can yield 4. The result is
    // 0, 2 or 4 and never a mix, so a unit is marked under one make-up kind only.
    if (device && type == CDB_Dromel::kWaterMakeUp)
        return device->IsRefillable() ? 4 : 2;
    if (type == 2 || type == 4 || type == 8 || (device && type == CDB_Dromel::kVacuumDegasser))
        return 2;
    return 0;
}

} // namespace

// ---- Combos ---------------------------------------------------------------------------------

void CDlgIndSelPressureMaintenance::FillPMTypeCombo(const QString& wantedID)
{
    // Works in three steps: find the product tables, collect the types that available products
    // refer to, then add the combo entries that lead to such a type. If either catalogue table is
    // missing the combo stays empty.
    m_pComboPMType->clear();
    CTable* types = PMCatalogueTable(QStringLiteral("PRESSMAINTTYPECB_TAB"));
    CTable* productTypes = PMCatalogueTable(QStringLiteral("VSSLTYPE_TAB"));
    if (!types || !productTypes)
        return;
    // A set, so that a table named by several product types is walked once.
    std::set<CTable*> productTables;
    for (CData* entry : ChildrenOf(productTypes))
        if (auto* s = dynamic_cast<CDB_StringID*>(entry))
            if (CTable* t = PMCatalogueTable(s->GetIDstr(1)))
                productTables.insert(t);
    // Types are held by address, not by ID: an entry is matched further down only when its child
    // is the very object the product's type pointer refers to.
    std::set<const CData*> available;
    for (CTable* t : productTables)
        for (CData* child : ChildrenOf(t))
            if (auto* product = dynamic_cast<CDB_Product*>(child); product && product->IsAvailable(0))
                available.insert(product->GetTypeIDPtr().MP);
    std::map<int, CData*> ordered;
    types->GetOrderedChildren(ordered);
    int wanted = -1;
    for (const auto& [order, child] : ordered) {
        auto* type = dynamic_cast<CTable*>(child);
        if (!type)
            continue;
        const std::vector<CData*> children = ChildrenOf(type);
        // Offered when a product of one of its types can be had; a type without children always.
        const bool offered =
            children.empty() || std::any_of(children.begin(), children.end(), [&](CData* c) {
                // A child that is itself a table counts as offered without a look inside it; a
                // plain type needs an available product.
                return dynamic_cast<CTable*>(c) || (dynamic_cast<CDB_StringID*>(c) && available.count(c));
            });
        if (!offered)
            continue;
        // Taken before the item is added, so the count is the index the item is about to get.
        // Skipped types do not count: if the first of three types is not offered, the second gets
        // index 0.
        if (type->GetID() == wantedID)
            wanted = m_pComboPMType->count();
        m_pComboPMType->addItem(type->GetName(), type->GetID());
    }
    m_pComboPMType->setEnabled(true);
    m_pComboPMType->setCurrentIndex(wanted < 0 ? 0 : wanted);
    PlaceChoiceRows();
}

void CDlgIndSelPressureMaintenance::FillWaterMakeUpCombo(const QString& wantedID)
{
    m_pComboWaterMakeUp->clear();
    struct SItem {
        int order;
        QString text;
        QString ID;
    };
    // Collected first and sorted afterwards, because the combo order comes from a number in the
    // entry and not from its place in the table. An entry whose number cannot be read is left out.
    std::vector<SItem> items;
    for (CData* child : ChildrenOf(PMCatalogueTable(QStringLiteral("WATERMAKEUPTYPECB_TAB"))))
        if (auto* entry = dynamic_cast<CDB_StringID*>(child)) {
            int order = 0;
            if (entry->GetIDAsInt(0, order))
                items.push_back({order, entry->GetString(), entry->GetID()});
        }
    // The stable sort keeps entries with the same number in table order, so the list looks the
    // same on every fill.
    std::stable_sort(items.begin(), items.end(), [](const SItem& a, const SItem& b) { return a.order < b.order; });
    for (const SItem& item : items)
        m_pComboWaterMakeUp->addItem(item.text, item.ID);
    // An ID that is not in the list gives -1 and falls back to the first item.
    const int at = m_pComboWaterMakeUp->findData(wantedID);
    m_pComboWaterMakeUp->setCurrentIndex(at < 0 ? 0 : at);
    m_pComboWaterMakeUp->setEnabled(true);
    PlaceChoiceRows();
}

bool CDlgIndSelPressureMaintenance::IsPMTypeInCombo(const QString& typeID) const
{
    return m_pComboPMType && m_pComboPMType->findData(typeID) >= 0;
}

void CDlgIndSelPressureMaintenance::UpdateSuggestButton()
{
    bool enable = true;
    // Only the panel without pressure maintenance can disable the button, as there make-up and
    // degassing are all that is left to suggest. One of them is enough, unless combined functions
    // are preferred: make-up alone then leaves the button disabled, and both together enable it.
    if (m_iCurrentKey == kPanelNoPM) {
        const bool makeUp = IsWaterMakeUpSelected();
        const bool degassing = IsDegassingChecked();
        enable = m_Prefs.GetPrefValue(P::ePrefCombinedFunctions) ? makeUp && degassing : makeUp || degassing;
    }
    m_pButtonSuggest->setEnabled(enable);
}

// ---- Availability ---------------------------------------------------------------------------

void CDlgIndSelPressureMaintenance::BuildDegasserOptions()
{
    // Sums up what the selectable vacuum degassers offer, split by whether they also make up
    // water. MarkUnits and MarkVessels read the result for products that need a separate degasser.
    m_DegasserOptions.clear();
    for (CData* child : ChildrenOf(PMCatalogueTable(QStringLiteral("DROMEL_TAB")))) {
        auto* degasser = dynamic_cast<CDB_DromelBrumoSkelo*>(child);
        if (!degasser || !degasser->IsSelectable() || degasser->GetDromelType() != CDB_Dromel::kVacuumDegasser)
            continue;
        // The key is the make-up part of a combination number. The marking code adds 1 for
        // degassing, so key 0 serves combination 1 and key 2 serves combination 3.
        const int key = Bit(degasser->m_iFunctions, 1) ? 2 : 0;
        OptionFlags& flags = m_DegasserOptions[key];
        const int variant = degasser->m_iDromelVariant;
        // Each flag is or-ed with its earlier value, so one device with the feature is enough and
        // a later one without it does not clear the flag.
        flags[P::ePrefDegassingCooling] = flags[P::ePrefDegassingCooling] || Bit(variant, 0);
        flags[P::ePrefDegassingEcoAuto] = flags[P::ePrefDegassingEcoAuto] || Bit(variant, 1);
        flags[P::ePrefDegassingPendrik] = flags[P::ePrefDegassingPendrik] || Bit(variant, 3);
        if (key == 2) {
            flags[P::ePrefCombinedFunctions] = true;
            flags[P::ePrefWaterMakeUpBreakTank] = flags[P::ePrefWaterMakeUpBreakTank] || Bit(variant, 2);
            flags[P::ePrefWaterMakeUpDutyStandBy] =
                flags[P::ePrefWaterMakeUpDutyStandBy] || degasser->GetNbrPumpCompressor() > 1;
        }
    }
}

void CDlgIndSelPressureMaintenance::BuildMakeUpGroupOptions()
{
    // Records for each make-up group that a selectable unit or vessel refers to whether its
    // devices offer a break tank or duty/stand-by, kept apart for plain (2) and refillable (4)
    // devices. A missing table ends the build, but the groups found before it stay.
    m_MakeUpGroupOptions.clear();
    for (const char* tableID : {"DROMEL_TAB", "VSSL_TAB"}) {
        CTable* table = PMCatalogueTable(QString::fromLatin1(tableID));
        if (!table)
            return;
        for (CData* child : ChildrenOf(table)) {
            IDPTR groupRef;
            if (auto* unit = dynamic_cast<CDB_Dromel*>(child); unit && unit->IsSelectable())
                groupRef = unit->GetBrumoIDPtr();
            else if (auto* vessel = dynamic_cast<CDB_Vessel*>(child); vessel && vessel->IsSelectable())
                groupRef = vessel->GetBrumoIDPtr();
            auto* group = dynamic_cast<CTable*>(groupRef.MP);
            // Many products can share one group, so a group already recorded is not walked again.
            if (!group || m_MakeUpGroupOptions.count(group->GetID()))
                continue;
            // The entry is created before the members are looked at, so a group without usable
            // devices is recorded too, with no kinds in it.
            auto& entry = m_MakeUpGroupOptions[group->GetID()];
            for (CData* member : ChildrenOf(group)) {
                auto* device = dynamic_cast<CDB_DromelBrumoSkelo*>(member);
                if (!device || !device->IsSelectable())
                    continue;
                OptionFlags& flags = entry[device->IsRefillable() ? 4 : 2];
                flags[P::ePrefWaterMakeUpBreakTank] =
                    flags[P::ePrefWaterMakeUpBreakTank] || Bit(device->m_iDromelVariant, 2);
                flags[P::ePrefWaterMakeUpDutyStandBy] =
                    flags[P::ePrefWaterMakeUpDutyStandBy] || device->GetNbrPumpCompressor() > 1;
                // Looks the kind up with find, because indexing would create an empty entry for a
                // kind the group does not have, and the marking code takes an existing kind as
                // offered by the group.
                const auto full = [&](int kind) {
                    const auto it = entry.find(kind);
                    return it != entry.end() && it->second[P::ePrefWaterMakeUpBreakTank] &&
                           it->second[P::ePrefWaterMakeUpDutyStandBy];
                };
                // Once both kinds have both options, further members cannot add anything.
                if (full(2) && full(4))
                    break;
            }
        }
    }
}

void CDlgIndSelPressureMaintenance::MarkUnits()
{
    for (CData* child : ChildrenOf(PMCatalogueTable(QStringLiteral("DROMEL_TAB")))) {
        auto* unit = dynamic_cast<CDB_Dromel*>(child);
        if (!unit || !unit->IsSelectable())
            continue;
        // From here on a combination is a sum: 1 for degassing plus 2 for plain or 4 for treated
        // make-up. A degassing unit with plain make-up is marked under 3, one without make-up
        // under 1.
        const int d = Bit(unit->m_iFunctions, 0) ? 1 : 0;
        const int m = OwnMakeUpKinds(*unit);
        const int type = unit->GetDromelType();
        const int variant = unit->m_iDromelVariant;
        // Marks a preference under the combination the unit covers by itself, that is its own
        // degassing bit joined with its own make-up kind.
        const auto mark = [&](int pref) {
            if (m == 0)
                m_Validation.SetEntry(unit, d, pref, true);
            if (m & 2)
                m_Validation.SetEntry(unit, d | 2, pref, true);
            if (m & 4)
                m_Validation.SetEntry(unit, d | 4, pref, true);
        };
        if (unit->GetNbrOfFunctions() > 1)
            mark(P::ePrefCombinedFunctions);
        if (unit->GetNbrPumpCompressor() > 1)
            mark(P::ePrefRedundancyPumpCompressor);
        if (type == 2 && Bit(variant, 4))
            mark(P::ePrefCompressorExternalAir);
        if ((type == 4 || type == 8) && Bit(variant, 5))
            mark(P::ePrefPumpBufferVessel);
        if (d == 1) {
            if (Bit(variant, 0))
                mark(P::ePrefDegassingCooling);
            if (Bit(variant, 1))
                mark(P::ePrefDegassingEcoAuto);
            if (Bit(variant, 3))
                mark(P::ePrefDegassingPendrik);
        } else {
            // A separate degasser is needed: what the catalogue's degassers offer.
            for (int key : {0, 2}) {
                // A key is absent when the catalogue has no selectable degasser of that sort, and
                // then there is nothing to mark.
                const auto it = m_DegasserOptions.find(key);
                if (it == m_DegasserOptions.end() || (key == 2 && (m & 2)))
                    continue;
                for (int pref : {P::ePrefDegassingCooling, P::ePrefDegassingEcoAuto, P::ePrefDegassingPendrik})
                    if (it->second[size_t(pref)])
                        m_Validation.SetEntry(unit, key | 1, pref, true);
            }
        }
        // A unit with its own make-up is judged by its own variant and pump count. The group
        // lookup below is for units that need a separate make-up device, hence the continue.
        if (m != 0) {
            if (Bit(variant, 2))
                mark(P::ePrefWaterMakeUpBreakTank);
            if (unit->GetNbrPumpCompressor() > 1)
                mark(P::ePrefWaterMakeUpDutyStandBy);
            continue;
        }
        auto* group = dynamic_cast<CTable*>(unit->GetBrumoIDPtr().MP);
        // A unit without a group and a group that was never recorded both end up at end(), so one
        // test covers both.
        const auto entry = group ? m_MakeUpGroupOptions.find(group->GetID()) : m_MakeUpGroupOptions.end();
        if (entry == m_MakeUpGroupOptions.end())
            continue;
        // The unit's degassing bit is kept and the device supplies the make-up part: a degassing
        // unit with a refillable device in its group is marked under 1 | 4 = 5.
        for (int kind : {2, 4})
            if (const auto it = entry->second.find(kind); it != entry->second.end()) {
                if (it->second[P::ePrefWaterMakeUpBreakTank])
                    m_Validation.SetEntry(unit, d | kind, P::ePrefWaterMakeUpBreakTank, true);
                if (it->second[P::ePrefWaterMakeUpDutyStandBy])
                    m_Validation.SetEntry(unit, d | kind, P::ePrefWaterMakeUpDutyStandBy, true);
            }
    }
}

void CDlgIndSelPressureMaintenance::MarkVessels()
{
    bool coatingMarked = false;
    for (CData* child : ChildrenOf(PMCatalogueTable(QStringLiteral("VSSL_TAB")))) {
        auto* vessel = dynamic_cast<CDB_Vessel*>(child);
        if (!vessel || !vessel->IsSelectable())
            continue;
        // One coated compressor vessel is enough for the preference, but the vessels after it
        // still bring their own degassing and make-up offers.
        if (!coatingMarked && vessel->HasAllCompatibilityFlags(0x02 | 0x10)) {
            // Row 0 is the row that UpdatePMWQPrefs consults for the compressor type. The coating
            // does not depend on degassing or make-up, so it is set for all combinations at once.
            m_Validation.SetForAllCombinations(0, P::ePrefCompressorInternalCoating, true);
            coatingMarked = true;
        }
        // Comes after the coating test on purpose: a coated vessel without this flag still counts
        // for the coating, but brings no degassing or make-up offers.
        if (!vessel->HasAllCompatibilityFlags(0x01))
            continue;
        for (int key : {0, 2}) {
            const auto it = m_DegasserOptions.find(key);
            if (it == m_DegasserOptions.end())
                continue;
            for (int pref : {P::ePrefDegassingCooling, P::ePrefDegassingEcoAuto, P::ePrefDegassingPendrik})
                if (it->second[size_t(pref)])
                    m_Validation.SetEntry(vessel, key | 1, pref, true);
        }
        auto* group = dynamic_cast<CTable*>(vessel->GetBrumoIDPtr().MP);
        const auto entry = group ? m_MakeUpGroupOptions.find(group->GetID()) : m_MakeUpGroupOptions.end();
        if (entry == m_MakeUpGroupOptions.end())
            continue;
        // The vessel loop sets no degassing bit of its own, so each make-up kind is marked both
        // without and with degassing: kind 2 under 2 and 3, kind 4 under 4 and 5.
        for (int d : {0, 1})
            for (int kind : {2, 4})
                if (const auto it = entry->second.find(kind); it != entry->second.end()) {
                    if (it->second[P::ePrefWaterMakeUpBreakTank])
                        m_Validation.SetEntry(vessel, d | kind, P::ePrefWaterMakeUpBreakTank, true);
                    if (it->second[P::ePrefWaterMakeUpDutyStandBy])
                        m_Validation.SetEntry(vessel, d | kind, P::ePrefWaterMakeUpDutyStandBy, true);
                }
    }
}

void CDlgIndSelPressureMaintenance::BuildPrefsAvailability()
{
    // The order matters: the matrix is emptied first, then the degasser and group options are
    // built, because MarkUnits and MarkVessels only read them. Run earlier, the marking would use
    // the options of the previous build.
    m_Validation.ResetMatrix();
    BuildDegasserOptions();
    BuildMakeUpGroupOptions();
    if (!PMCatalogueTable(QStringLiteral("DROMEL_TAB")))
        return;
    MarkUnits();
    if (!PMCatalogueTable(QStringLiteral("VSSL_TAB")))
        return;
    MarkVessels();
    // Holds for rows 0 to 4 whatever the catalogue offers; rows 5 and 6, used for the expansion
    // vessel types, are left out.
    for (int row = 0; row <= 4; ++row)
        m_Validation.SetForAllCombinations(row, P::ePrefRedundancyDromel, true);
    // Combination 0 means neither degassing nor make-up. The entry is read here, so this has to
    // follow the marking of the units.
    if (m_Validation.GetEntry(0, 0, P::ePrefCompressorExternalAir))
        m_Validation.MarkWhereNotCombined(0, P::ePrefCompressorExternalAir);
    for (int row : {1, 2})
        if (m_Validation.GetEntry(row, 0, P::ePrefPumpBufferVessel))
            m_Validation.MarkWhereNotCombined(row, P::ePrefPumpBufferVessel);
}

// Gives the matrix rows that matter for the chosen type and, on the way, disables preferences that
// the choices rule out. Those are flagged in fixed, so that the availability pass in
// UpdatePMWQPrefs does not enable them again.
std::vector<int> CDlgIndSelPressureMaintenance::ConcernedRows(std::array<bool, CPMWQPrefs::ePrefCount>& fixed)
{
    const auto disable = [&](int pref) {
        m_Prefs.SetPrefDisabled(pref, true);
        fixed[size_t(pref)] = true;
    };
    const auto forceOff = [&](int pref) {
        m_Prefs.SetPrefValue(pref, false);
        disable(pref);
    };
    const int application = ApplicationType();
    // Switched on for application type 2 but not fixed, so the availability pass can still clear
    // it when no product offers it.
    if (application == 2)
        m_Prefs.SetPrefValue(P::ePrefDegassingCooling, true);
    else
        forceOff(P::ePrefDegassingCooling);

    const QString type = GetPMTypeID();
    const bool degassing = IsDegassingChecked();
    const bool makeUp = IsWaterMakeUpSelected();
    const auto disableGroups = [&] {
        if (!degassing)
            for (int pref : {6, 7, 8})
                disable(pref);
        if (!makeUp)
            for (int pref : {9, 10})
                disable(pref);
    };
    std::vector<int> rows;
    const auto addOptions = [&] {
        if (makeUp)
            rows.push_back(4);
        if (degassing)
            rows.push_back(3);
    };
    if (type == QLatin1String("PMT_ALL_TAB")) {
        // With degassing but no make-up the rows are 0, 1, 2, 3, 5 and 6. Their order has no
        // effect, since the caller only asks whether some row has the entry.
        rows = {0, 1, 2};
        if (degassing)
            rows.push_back(3);
        if (makeUp)
            rows.push_back(4);
        rows.insert(rows.end(), {5, 6});
        disableGroups();
    } else if (type == QLatin1String("PMT_NONE_TAB") || type == QLatin1String("PMT_EXPVSSL_TAB") ||
               type == QLatin1String("PMT_EXPVSSLMBR_TAB")) {
        if (type == QLatin1String("PMT_EXPVSSL_TAB"))
            rows.push_back(5);
        else if (type == QLatin1String("PMT_EXPVSSLMBR_TAB"))
            rows.push_back(6);
        addOptions();
        for (int pref : {3, 4, 5})
            forceOff(pref);
        disableGroups();
        // Without type, make-up and degassing the row list is empty and UpdatePMWQPrefs returns
        // before its availability pass, so the first three preferences have to be disabled here.
        if (type == QLatin1String("PMT_NONE_TAB") && !makeUp && !degassing)
            for (int pref : {0, 1, 2})
                disable(pref);
    } else if (type == QLatin1String("PMT_WITHCOMPRESS_TAB")) {
        rows.push_back(0);
        addOptions();
        forceOff(3);
    } else if (type == QLatin1String("PMT_WITHPUMP_TAB")) {
        rows = {1, 2};
        addOptions();
        forceOff(4);
        forceOff(5);
    }
    // An unknown type ID passes through all branches and gives an empty list.
    return rows;
}

void CDlgIndSelPressureMaintenance::UpdatePMWQPrefs()
{
    CPMWQPrefs previous;
    // The copy has to be taken before Clear, as it is the only record of the user's choices for
    // the restore at the end.
    previous.CopyFrom(&m_Prefs);
    m_Prefs.Clear();
    std::array<bool, P::ePrefCount> fixed{};
    const std::vector<int> rows = ConcernedRows(fixed);
    if (rows.empty())
        return;
    const QString type = GetPMTypeID();
    const bool degassing = IsDegassingChecked();
    const bool makeUp = IsWaterMakeUpSelected();

    // Must follow the numbering used when the matrix was filled: degassing with softened make-up
    // gives 1 + 4 = 5. A make-up ID that is not listed adds nothing.
    int combination = degassing ? 1 : 0;
    if (makeUp) {
        const QString makeUpID = GetWaterMakeUpID();
        if (makeUpID == QLatin1String("WMUP_TYPE_STD"))
            combination += 2;
        else if (makeUpID == QLatin1String("WMUP_TYPE_WITHSOFT") || makeUpID == QLatin1String("WMUP_TYPE_WITHDESAL"))
            combination += 4;
    }
    const bool noPM = type == QLatin1String("PMT_NONE_TAB");
    for (int pref = 0; pref < P::ePrefCount; ++pref) {
        // Combining functions in one device is a property of the units, unless there are none.
        const bool available = std::any_of(rows.begin(), rows.end(), [&](int row) {
            // For combined functions only rows 0 to 2 are asked, so a degasser's entry in row 3
            // cannot enable the preference beside a pressure-maintenance unit. Without pressure
            // maintenance rows 3 and 4 count as well.
            return (pref != P::ePrefCombinedFunctions || row < 3 || noPM) &&
                   m_Validation.GetEntry(row, combination, pref);
        });
        // What ConcernedRows fixed stays as it is, even if some row has an entry for it.
        if (fixed[size_t(pref)])
            continue;
        m_Prefs.SetPrefDisabled(pref, !available);
        if (!available) {
            m_Prefs.SetPrefValue(pref, false);
            fixed[size_t(pref)] = true;
        }
    }
    for (int pref = 0; pref < P::ePrefCount; ++pref)
        if (!previous.IsPrefDisabled(pref) && !m_Prefs.IsPrefDisabled(pref) && previous.GetPrefValue(pref))
            m_Prefs.SetPrefValue(pref, true);
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateCommandStates();
}
