/*
 * Ranks a valve's candidate products, looks up project defaults, judges a valve against its limits
 * and fills choice lists. RankCandidates puts candidates, user filters, current product and
 * defaults under the same mask and changes the mask step by step until two keys agree. PrjDefault
 * keeps its answers in a static map tied to the run number, the project parameters and the
 * catalogue; the other functions keep nothing between calls.
 */
#include "network/compute/sizinghelpers.h"

#include "network/module/fastcast.h"

#include "catalogue/product.h"
#include "catalogue/values.h"
#include "core/database.h"
#include "network/components/bv.h"
#include "project/prjparams.h"
#include "project/waterchar.h"
#include "project/techparam.h"

#include <unordered_map>

namespace {
// The relaxation masks (bits of CKelPSortKey): pressure class, version, connection, body
// material and family are given up in this order.
constexpr int kStepMasks[] = {0x1F, 0x1D, 0x19, 0x11, 0x01, 0x00};

double Masked(CKelPSortKey& key, int mask)
{
    const CKelPSortKey::CKelPSKMask m(mask);
    return key.GetSortKey(&m);
}

double Masked(CDB_KelProduct* p, int mask)
{
    const CKelPSortKey::CKelPSKMask m(mask);
    return p->GetSortKey(&m);
}
} // namespace

CDB_KelProduct* sizing::RankCandidates(const std::multimap<double, CDB_KelProduct*>& first,
                                       const std::multimap<double, CDB_KelProduct*>& second, RankInputs& in,
                                       bool* pByUser)
{
    if (pByUser)
        *pByUser = false;
    // While the user's filters count, the current product is left out, and it stays out after they
    // are given up, so the later steps then compare with the default keys alone.
    bool userActive = in.userMask != 0;
    CDB_KelProduct* current = userActive ? nullptr : in.current;
    const bool currentLarge = current && current->GetSizeKey() > in.dn50;
    // A size key equal to dn50 counts as small: with dn50 at 50, key 50 takes the small defaults
    // and key 65 the large ones.
    auto defaultFor = [&](CDB_KelProduct* p) -> CKelPSortKey& { return p->GetSizeKey() > in.dn50 ? in.large : in.small; };

    const std::vector<int> masks = in.masks.empty() ? std::vector<int>(std::begin(kStepMasks), std::end(kStepMasks)) : in.masks;
    // The first list runs through all its masks before the second is looked at, so a loose match
    // in the first beats a close one in the second. Filters given up on the first list are not
    // tried on the second.
    for (const auto* list : {&first, &second}) {
        if (list->empty())
            continue;
        for (int step = 0; step <= int(masks.size()); ++step) {
            int mask = 0;
            if (step == 0) {
                if (!userActive)
                    continue;
                mask = in.userMask;
            } else {
                // Coming here with the filters still active means step 0 found nothing. Since
                // userActive goes false, clearUser is called at most once.
                if (step == 1 && userActive) {
                    if (in.clearUser)
                        in.clearUser();
                    userActive = false;
                }
                mask = masks[size_t(step - 1)];
            }
            CDB_KelProduct* best = nullptr;
            if (userActive) {
                const double target = Masked(in.user, mask);
                for (const auto& [score, p] : *list) {
                    // Only a strictly lower priority number replaces the pick, so among equals the
                    // candidate with the lowest score stays.
                    if (Masked(p, mask) == target && (!best || p->GetPriorityLevel() < best->GetPriorityLevel()))
                        best = p;
                }
            } else {
                if (current) {
                    const double own = Masked(current, mask);
                    for (const auto& [score, p] : *list) {
                        const bool large = p->GetSizeKey() > in.dn50;
                        // The current product's key counts only on its own side of the split: with
                        // dn50 at 50 and a current size of 40, a candidate of 65 is compared with
                        // the large default.
                        const double target = large == currentLarge ? own : Masked(large ? in.large : in.small, mask);
                        if (Masked(p, mask) == target) {
                            best = p;
                            break;
                        }
                    }
                }
                if (!best) {
                    for (const auto& [score, p] : *list) {
                        if (Masked(p, mask) == Masked(defaultFor(p), mask)) {
                            best = p;
                            break;
                        }
                    }
                }
            }
            if (best) {
                if (pByUser)
                    *pByUser = step == 0;
                return best;
            }
        }
    }
    return nullptr;
}

CDB_StringID* sizing::PrjDefault(const CDS_HydroMod* hm, int index)
{
    const CDS_ProjectParams* params = hm ? hm->GetpPrjParams() : nullptr;
    const CPrjParams* prj = params ? params->GetpPrjParams() : nullptr;
    if (!prj)
        return nullptr;
    CDataBase* catalogue = GetCatalogueDatabase();
    auto resolve = [&] {
        const IDPTR ref = prj->GetID(index);
        return ref.ID.isEmpty() ? nullptr : network_cast::FastCast<CDB_StringID>(FollowRef(ref.ID, catalogue).MP);
    };
    // A computation run changes no project default: each is resolved once per run.
    const unsigned run = CBvListScope::Run();
    // Run number 0 bypasses the memo, so nothing is kept from such a call.
    if (run == 0)
        return resolve();
    struct Resolved {
        unsigned run;
        const CPrjParams* prj;
        const CDataBase* catalogue;
        CDB_StringID* value;
    };
    static std::unordered_map<int, Resolved> s_Resolved;
    Resolved& r = s_Resolved[index];
    // A new entry starts with run 0, which cannot equal the run here, so it is resolved at once. A
    // null answer is kept as well.
    if (r.run != run || r.prj != prj || r.catalogue != catalogue)
        r = Resolved{run, prj, catalogue, resolve()};
    return r.value;
}

CDB_StringID* sizing::AsStringID(const IDPTR& ref) { return network_cast::FastCast<CDB_StringID>(ref.MP); }

QString sizing::IDOf(const CData* p) { return p ? p->GetID() : QString(); }

IDPTR sizing::ResolvedRef(const IDPTR& ref)
{
    if (ref.ID.isEmpty() || !ref.DB)
        return _NULL_IDPTR;
    // Resolved on a copy, so the caller's reference keeps its state.
    IDPTR resolved = ref;
    resolved.Resolve();
    return resolved;
}

quint16 sizing::ValveValidity(const CDB_KelProduct& product, const CWaterChar* wc, const CDS_TechnicalParameter* tp,
                              double dp)
{
    // The comparisons are strict, so a value exactly at its limit raises nothing. Water too hot
    // together with a Dp below the minimum gives 0x01 | 0x10 = 0x11.
    quint16 flags = 0;
    if (wc && wc->GetTemp() > product.GetTmax())
        flags |= 0x01;
    if (tp) {
        if (dp > tp->GetValveMaxDp(&product))
            flags |= 0x08;
        if (dp < tp->GetValue(CDS_TechnicalParameter::eValvMinDp))
            flags |= 0x10;
    }
    return flags;
}

void sizing::EnterByNumber(std::map<int, CDB_StringID*>& map, CDB_StringID* p)
{
    int number = 0;
    // An object whose ID gives no number leaves the map as it is.
    if (p && p->GetIDAsInt(0, number))
        map[number] = p;
}
