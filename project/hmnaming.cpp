// The bookkeeping of modules in the project database: positions, automatic names, levels and
// identifiers, and the searches by name and identifier.

#include "core/appservices.h"
#include "core/kordelrestr.h"
#include "core/letters.h"
#include "project/datastruct.h"
#include "project/hydromodbase.h"
#include "project/prjparams.h"
#include "project/tablehm.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {
constexpr int kIdsNamed = 22222;

std::vector<CHydroModBase*> Children(CTable* pTable) { return ModuleChildren(pTable); }

// A leading star marks a composed name. ComposeHMName and RecomposeAutoName leave a non-empty name
// without it alone; RefreshHMNames replaces such a name only when it is too long or fails the
// Kordel check.
bool IsAutomatic(const QString& name) { return name.startsWith(u'*'); }
QString WithoutStar(const QString& name) { return IsAutomatic(name) ? name.mid(1) : name; }

int MaxNameLength() { return AppServices().GetMaxModuleNameLength(); }
QString NamedText() { return u'*' + AppServices().LoadLocalizedString(kIdsNamed); }
// The part of a name that unique names keep: at most the maximum - 4 units.
QString KeptPart(const QString& name) { return name.left(std::max(0, std::min(MaxNameLength() - 4, int(name.size())))); }

CHydroModBase* OwnerModule(const CHydroModBase* pHM) { return pHM ? AsHydroMod(pHM->GetOwnerTable()) : nullptr; }

// Every module of the branch, depth first in table order.
void CollectBranch(CTable* pTable, std::vector<CHydroModBase*>& out)
{
    for (CHydroModBase* hm : Children(pTable)) {
        out.push_back(hm);
        if (hm->IsaModule())
            CollectBranch(hm, out);
    }
}
} // namespace

// Null when the object is absent or of another class; the callers here test for it.
CDS_ProjectParams* CKelDatastruct::GetpPrjParams() const
{
    return dynamic_cast<CDS_ProjectParams*>(Get(QStringLiteral("GENERAL_PARAMS")).MP);
}

int CKelDatastruct::GetMaxHMPos(CTable* pTable) const
{
    // An empty table gives 0, so that the next free position is 1.
    int max = 0;
    for (CHydroModBase* hm : Children(pTable))
        max = std::max(max, hm->GetPos());
    return max;
}

void CKelDatastruct::MakeRoomAtHMPos(CTable* pTable, int pos)
{
    const std::vector<CHydroModBase*> children = Children(pTable);
    // A free position needs no room, and existing gaps stay. With positions 1, 2, 4, asking for 3
    // changes nothing, while asking for 2 gives 1, 3, 5.
    if (std::none_of(children.begin(), children.end(), [pos](CHydroModBase* hm) { return hm->GetPos() == pos; }))
        return;
    for (CHydroModBase* hm : children) {
        if (hm->GetPos() >= pos)
            hm->SetPos(hm->GetPos() + 1);
    }
}

void CKelDatastruct::ShiftHMPosAfter(CTable* pTable, int pos)
{
    // Closes the gap a removed module leaves: 1, 3, 4 with pos 2 becomes 1, 2, 3.
    for (CHydroModBase* hm : Children(pTable)) {
        if (hm->GetPos() > pos)
            hm->SetPos(hm->GetPos() - 1);
    }
}

// The automatic name again, by the rule of the module's kind, when its name is empty or
// automatic.
static void RecomposeAutoName(CKelDatastruct& ds, CHydroModBase* hm)
{
    if (!hm->GetHMName().isEmpty() && !IsAutomatic(hm->GetHMName()))
        return;
    // Both composing methods work only on a name with a star, so an empty one must get it first.
    hm->SetHMName(QStringLiteral("*"));
    if (hm->GetLevel() == 0) {
        QString name;
        // The 0 has no effect here: with a module given, the index is taken from its position.
        ds.GetHMNamePrefix(name, hm, 0);
        hm->SetHMName(name);
    } else {
        ds.ComposeHMName(hm, nullptr, QString());
    }
}

void CKelDatastruct::MoveHMToPos(CHydroModBase* pHM, int pos)
{
    if (!pHM)
        return;
    CTable* owner = pHM->GetOwnerTable();
    // Positions run from 1 to the highest in use; anything else is refused.
    if (pos < 1 || pos > GetMaxHMPos(owner))
        return;
    const int old = pHM->GetPos();
    if (pos != old) {
        for (CHydroModBase* sibling : Children(owner)) {
            if (sibling == pHM)
                continue;
            const int p = sibling->GetPos();
            // Only the siblings between the two places move. From 2 to 4, those at 3 and 4 become
            // 2 and 3; from 4 to 2, those at 2 and 3 become 3 and 4.
            if (old < pos && p > old && p <= pos)
                sibling->SetPos(p - 1);
            else if (old > pos && p >= pos && p < old)
                sibling->SetPos(p + 1);
            RecomposeAutoName(*this, sibling);
        }
    }
    pHM->SetPos(pos);
    RecomposeAutoName(*this, pHM);
}

bool CKelDatastruct::RenumberHMPos(CTable* pTable)
{
    if (!pTable)
        pTable = GetTable(QStringLiteral("PIPING_TAB"));
    if (!pTable)
        return false;
    bool changed = false;
    std::vector<CHydroModBase*> children = Children(pTable);
    for (CHydroModBase* hm : children) {
        // The call stands before ||, so the recursion runs even when a change has already been
        // noted.
        if (hm->IsaModule())
            changed = RenumberHMPos(hm) || changed;
    }
    // Of equal positions the later-visited comes first: sort the reversed visit order stably.
    std::reverse(children.begin(), children.end());
    // With A1, B1, C2 visited in that order, the reversed list C, B, A sorts to B, A, C, which
    // then get 1, 2, 3.
    std::stable_sort(children.begin(), children.end(),
                     [](CHydroModBase* a, CHydroModBase* b) { return a->GetPos() < b->GetPos(); });
    int pos = 1;
    for (CHydroModBase* hm : children) {
        // A module already in place is not touched, so a table in order returns false.
        if (hm->GetPos() != pos) {
            hm->SetPos(pos);
            RecomposeAutoName(*this, hm);
            changed = true;
        }
        ++pos;
    }
    return changed;
}

// Works on automatic names only. A prefix wins over the owner; a module with neither keeps its
// name.
void CKelDatastruct::ComposeHMName(CHydroModBase* pHM, CTable* pUniqueIn, const QString& prefix)
{
    if (!pHM || !IsAutomatic(pHM->GetHMName()))
        return;
    QString name;
    if (!prefix.isEmpty()) {
        name = u'*' + prefix + QString::number(pHM->GetPos());
    } else if (const CHydroModBase* owner = OwnerModule(pHM)) {
        // Owner "*A" and position 3 give "*A.3"; the owner's star is dropped so that it does not
        // end up inside the name.
        name = u'*' + WithoutStar(owner->GetHMName()) + u'.' + QString::number(pHM->GetPos());
    } else {
        return;
    }
    if (name.size() > MaxNameLength()) {
        name = NamedText();
        // When no unique name fits, the name comes back empty and is set so. RecomposeAutoName
        // takes an empty name for automatic and tries again.
        MakeUniqueHMName(pUniqueIn ? pUniqueIn : GetTable(QStringLiteral("PIPING_TAB")), name);
    }
    pHM->SetHMName(name);
}

// With a module, its own name and position decide and the index passed in is ignored; a name
// without a star is returned as it is. Without a module an index of -1 leaves the text untouched.
// Position 1 corresponds to index 0.
void CKelDatastruct::GetHMNamePrefix(QString& text, const CHydroModBase* pHM, int index) const
{
    if (pHM) {
        text = pHM->GetHMName();
        index = pHM->GetPos() - 1;
    } else {
        if (index == -1)
            return;
        text = QStringLiteral("*");
    }
    if (!IsAutomatic(text) || index < 0)
        return;
    text = u'*' + NumberToLetters(quint64(index), 0);
}

bool CKelDatastruct::MakeUniqueHMName(CTable* pTable, QString& name)
{
    // With a maximum of 20, 16 units are kept, which leaves room for the % and three letters.
    const QString kept = KeptPart(name);
    const int max = MaxNameLength();
    for (quint64 counter = 0;; ++counter) {
        const QString candidate = kept + u'%' + NumberToLetters(counter, 0);
        // This ends the search: once the growing suffix no longer fits, the name is emptied and
        // the call fails.
        if (candidate.size() > max) {
            name.clear();
            return false;
        }
        if (!FindHydroMod(candidate, pTable, nullptr, 2)) {
            name = candidate;
            return true;
        }
    }
}

void CKelDatastruct::RefreshHMNames(CTable* pTable)
{
    std::vector<CHydroModBase*> all;
    CollectBranch(pTable, all);
    // Parents before children; equal keys keep the order of collection.
    std::multimap<double, CHydroModBase*> ordered;
    // Level 0 at position 12 gives key 12, level 1 at position 3 gives 10003. The order holds
    // while positions stay below 10000. It matters because a child's name is built from its
    // owner's, which must be renewed first.
    for (CHydroModBase* hm : all)
        ordered.emplace(double(hm->GetLevel()) * 10000 + hm->GetPos(), hm);
    const CDS_ProjectParams* params = GetpPrjParams();
    const bool kordelNames = params && params->IsKordelCompatible();
    const int max = MaxNameLength();
    // Shared by the whole pass, so a suffix once tried is not tried again for a later module.
    quint64 counter = 0;
    // A name no other collected module bears, from the shared counter; empty when the tries
    // grow too long.
    auto uniqueAmongCollected = [&](const CHydroModBase* self, const QString& base) {
        const QString kept = KeptPart(base);
        for (;;) {
            const QString candidate = kept + u'%' + NumberToLetters(counter++, 0);
            if (candidate.size() > max)
                return QString();
            const bool taken = std::any_of(all.begin(), all.end(), [&](const CHydroModBase* other) {
                // The module itself is passed over, so it can keep a name it already bears.
                return other != self && EqualsFoldingAZ(other->GetHMName(), candidate);
            });
            if (!taken)
                return candidate;
        }
    };
    for (const auto& [key, hm] : ordered) {
        (void)key;
        // The name is worked out whole and set once: set step by step, a name already in line
        // would be renamed away and back, and the project marked changed on every pass.
        QString name = hm->GetHMName();
        QString cleaned = name;
        // Only the verdict counts; the cleaned copy is not used, and a rejected name is composed
        // anew.
        if (name.size() > max || (kordelNames && !CKordelRestrString::RemoveInvalidChars(cleaned)))
            name = QStringLiteral("*");
        if (IsAutomatic(name)) {
            if (hm->GetLevel() == 0) {
                // Called without the module, because its stored name may still be the one just
                // rejected; the position goes in as the index instead.
                GetHMNamePrefix(name, nullptr, hm->GetPos() - 1);
            } else if (const CHydroModBase* owner = OwnerModule(hm)) {
                // Owner "Hall" and position 2 give "Hall.2", which gets its star below; owner "*A"
                // gives "*A.2" at once.
                QString candidate = owner->GetHMName() + u'.' + QString::number(hm->GetPos());
                if (!IsAutomatic(candidate))
                    candidate.prepend(u'*');
                name = candidate;
                if (name.size() > max) {
                    const QString unique = uniqueAmongCollected(hm, NamedText());
                    if (!unique.isEmpty())
                        name = unique;
                }
            }
        }
        if (name != hm->GetHMName())
            hm->SetHMName(name);
    }
}

void CKelDatastruct::ComposeHubName(QString& name, const CHydroModBase* pHub, QChar leading, bool enabled,
                                    const QString& prefix, bool numbered)
{
    // Emptied first, so a disabled call, or a hub with neither owner nor prefix, yields an empty
    // name.
    name.clear();
    if (!enabled || !pHub)
        return;
    const CHydroModBase* owner = OwnerModule(pHub);
    if (!owner && prefix.isEmpty())
        return;
    const int pos = pHub->GetPos();
    // The letters count from the position itself, not from one less as in GetHMNamePrefix; a
    // negative position is taken as 0.
    const QString posText = numbered ? QString::number(pos) : NumberToLetters(quint64(std::max(pos, 0)), 0);
    if (!leading.isNull())
        name += leading;
    if (!prefix.isEmpty())
        name += prefix + posText;
    else
        name += WithoutStar(owner->GetHMName()) + u'.' + posText;
    if (name.size() > MaxNameLength()) {
        // The replacement drops the leading character too and is made unique among the hubs of
        // SELHUB_TAB.
        name = NamedText();
        MakeUniqueHMName(GetTable(QStringLiteral("SELHUB_TAB")), name);
    }
}

void CKelDatastruct::ClearHMInstrumentValve(CHydroModBase* pHM)
{
    if (!pHM)
        return;
    // The setters are called only when there is something to clear.
    if (!pHM->GetKordelType().isEmpty())
        pHM->SetKordelType(QString());
    if (!pHM->GetKordelSize().isEmpty())
        pHM->SetKordelSize(QString());
}

// A module gets depth itself and its children depth + 1. For a module table only the children are
// set, so a depth of -1 puts them at level 0.
void CKelDatastruct::SetHMLevels(CData* pObject, int depth)
{
    CTable* table = nullptr;
    if (dynamic_cast<CTableHM*>(pObject)) {
        table = static_cast<CTable*>(pObject);
    } else {
        CHydroModBase* hm = AsHydroMod(pObject);
        if (!hm)
            return;
        hm->SetLevel(depth);
        table = hm;
    }
    for (CHydroModBase* child : Children(table)) {
        if (child->IsaModule())
            SetHMLevels(child, depth + 1);
        else
            child->SetLevel(depth + 1);
    }
}

// Takes numbers from the project's counter, a module before its children. Without project
// parameters nothing changes.
void CKelDatastruct::AssignHMUids(CData* pObject)
{
    CDS_ProjectParams* params = GetpPrjParams();
    if (!params)
        return;
    CTable* table = nullptr;
    if (dynamic_cast<CTableHM*>(pObject)) {
        table = static_cast<CTable*>(pObject);
    } else {
        CHydroModBase* hm = AsHydroMod(pObject);
        if (!hm)
            return;
        hm->SetUid(params->TakeNextModuleUid());
        table = hm;
    }
    for (CHydroModBase* child : Children(table)) {
        if (child->IsaModule())
            AssignHMUids(child);
        else
            child->SetUid(params->TakeNextModuleUid());
    }
}

// Searches depth first and returns the first match. CopyHydroMod gives its copies Uid 0, so a
// search for 0 can find any module not yet numbered.
CHydroModBase* CKelDatastruct::FindHMByUid(quint16 uid, CTable* pTable) const
{
    for (CHydroModBase* hm : Children(pTable)) {
        if (hm->GetUid() == uid)
            return hm;
        if (hm->IsaModule()) {
            if (CHydroModBase* found = FindHMByUid(uid, hm))
                return found;
        }
    }
    return nullptr;
}

CHydroModBase* CKelDatastruct::FindHydroMod(const QString& name, CTable* pTable, const CHydroModBase* pSkip,
                                            int mode) const
{
    for (CHydroModBase* hm : Children(pTable)) {
        // Mode 0 compares modules, 1 the others, any other value both. The mode and pSkip limit
        // only the comparison: the search still goes down into the children of a module passed
        // over.
        const bool compared = mode == 0 ? hm->IsaModule() : mode == 1 ? !hm->IsaModule() : true;
        if (hm != pSkip && compared && EqualsFoldingAZ(hm->GetHMName(), name))
            return hm;
        if (hm->IsaModule()) {
            if (CHydroModBase* found = FindHydroMod(name, hm, pSkip, mode))
                return found;
        }
    }
    return nullptr;
}

int CKelDatastruct::CountHM(CTable* pTable, bool modulesOnly) const
{
    int count = 0;
    for (CHydroModBase* hm : Children(pTable)) {
        if (!modulesOnly) {
            // The flag decides about the direct children only. Below them the recursion passes
            // true, so just modules are added there.
            count += 1 + CountHM(hm, true);
        } else if (hm->IsaModule()) {
            count += 1 + CountHM(hm, true);
        }
    }
    return count;
}
