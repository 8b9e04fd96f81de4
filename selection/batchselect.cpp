/*
 * Implements the steps shared by the batch selection kinds and the cache that spares later rows
 * the same catalogue work. A kind calls BeginRun for the flow, criteria and pipe, makes its
 * suggestions through NewValveSuggestion or InitSuggestion, narrows them by size and lets
 * ChooseFirstMatch fill m_mapSelectedTemp. FinishRun then moves that map's suggestions into
 * m_mapSelected and turns the best flags into the row's result code. InitSuggestion and FinishRun
 * are tied together by m_mapSizePriority, which holds the lowest priority level met for each size.
 */
#include "selection/batchselect.h"

#include "catalogue/circuitscheme.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/separator.h"
#include "catalogue/sortkey.h"
#include "catalogue/values.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/textdb.h"
#include "project/techparam.h"
#include "project/waterchar.h"
#include "selection/batchselcriteria.h"
#include "selection/indselpipes.h"
#include "selection/keldatabase.h"

#include <algorithm>
#include <cmath>

namespace {
using TP = CDS_TechnicalParameter;

// "SizeShiftAbove" of 99 asks for three sizes on either side of the pipe.
constexpr int kWideShift = 99;
constexpr int kWideShiftSizes = 3;
// The bounds of a widened window when no size was met below or above it.
constexpr int kNoSizeBelow = 0;
// Both bounds lie outside the sizes in use, so a side without candidates stays open instead of
// cutting anything off.
constexpr int kNoSizeAbove = 99999;

// Not owned; null until SetIndSelPipes is called, and BeginRun copes with null.
IIndSelPipes* s_pIndSelPipes = nullptr;

// The size key of a size entry: its first ID text as a decimal integer; -1 without entry.
int EntryKey(CTable* pTable, const char* ID)
{
    auto* entry = pTable ? dynamic_cast<CDB_StringID*>(pTable->Get(QString::fromLatin1(ID))) : nullptr;
    return entry ? LeadingInt(entry->GetID1()) : -1;
}

const CDB_StringID* Lookup(CDataBase* pDB, const QString& ID)
{
    // A criterion left unchosen gives null, which InitKey passes on as that component of the key.
    if (!pDB || IsNoID(ID))
        return nullptr;
    return dynamic_cast<const CDB_StringID*>(pDB->Get(ID).MP);
}

void InitKey(CKelPSortKey& key, CDataBase* pDB, const BatchSelCriteria::SizeCriteria& c)
{
    key.Init(Lookup(pDB, c.TypeID), nullptr, Lookup(pDB, c.FamilyID), Lookup(pDB, c.BodyMaterialID),
             Lookup(pDB, c.ConnectID), Lookup(pDB, c.VersionID), Lookup(pDB, c.PNID), 0);
}

CDB_KelProduct* ProductOf(const CSelectedBase* s)
{
    return s ? dynamic_cast<CDB_KelProduct*>(s->GetIDPtr().MP) : nullptr;
}
} // namespace

struct CBatchCandidateCache::CriteriaKeys {
    CKelPSortKey small, large;
};

// Constructor and destructor are defined here because the unique_ptr members need CSortedList and
// CriteriaKeys as complete types.
CBatchCandidateCache::CBatchCandidateCache() = default;
CBatchCandidateCache::~CBatchCandidateCache() = default;

const CSortedList& CBatchCandidateCache::Get(const QString& key, const std::function<void(CSortedList&)>& query)
{
    auto [it, fresh] = m_Lists.try_emplace(key);
    if (fresh) {
        // Each list sits behind its own pointer, so its address stays the same while other keys
        // are added; SizesOf relies on that address.
        it->second = std::make_unique<CSortedList>();
        query(*it->second);
    }
    return *it->second;
}

const CSelectedProductList::SortFields& CBatchCandidateCache::SortFieldsOf(CDB_KelProduct& product)
{
    // References into an unordered_map survive rehashing, so fields handed out earlier stay valid
    // as more products are added.
    auto [it, fresh] = m_SortFields.try_emplace(&product);
    if (fresh)
        it->second = CSelectedProductList::ProductSortFields(product);
    return it->second;
}

const CBatchCandidateCache::SizeMap* CBatchCandidateCache::SizesOf(const CSortedList& list, std::type_index kind,
                                                                   const std::function<void(SizeMap&)>& fill)
{
    // Ownership is decided by address alone: a caller's local list is never entered in m_Sizes,
    // where a later list at the same address would wrongly find its sizes.
    const bool own = std::any_of(m_Lists.begin(), m_Lists.end(), [&](const auto& kept) { return kept.second.get() == &list; });
    if (!own)
        return nullptr;
    auto [it, fresh] = m_Sizes.try_emplace({&list, kind});
    if (fresh)
        fill(it->second);
    return &it->second;
}

std::pair<CKelPSortKey*, CKelPSortKey*>
CBatchCandidateCache::CriteriaKeysOf(const BatchSelCriteria* criteria,
                                     const std::function<void(CKelPSortKey&, CKelPSortKey&)>& build)
{
    // The record's address is the key, so changing the record's contents later would not rebuild
    // its keys.
    auto [it, fresh] = m_CriteriaKeys.try_emplace(criteria);
    if (fresh) {
        it->second = std::make_unique<CriteriaKeys>();
        build(it->second->small, it->second->large);
    }
    return {&it->second->small, &it->second->large};
}

IIndSelPipes* GetIndSelPipes() { return s_pIndSelPipes; }
void SetIndSelPipes(IIndSelPipes* pPipes) { s_pIndSelPipes = pPipes; }

const CBatchCandidateCache::CatalogueRefs& CBatchCandidateCache::RefsOf(const CKelDatabase* db,
                                                                      const std::function<CatalogueRefs()>& make)
{
    // There is one slot, so asking for another catalogue replaces the entries. The flag is needed
    // because the untouched slot already has a null db and would pass for an answer to a null
    // catalogue.
    if (!m_bRefs || m_Refs.db != db) {
        m_Refs = make();
        m_bRefs = true;
    }
    return m_Refs;
}

namespace {
CBatchCandidateCache::CatalogueRefs LookUpRefs(CKelDatabase* db)
{
    CBatchCandidateCache::CatalogueRefs r;
    // Set even when null, since RefsOf compares it to recognise the entries at the next ask.
    r.db = db;
    if (!db)
        return r;
    r.dnTable = dynamic_cast<CTable*>(db->Get(QStringLiteral("DN_TAB")).MP);
    r.dn50Key = EntryKey(r.dnTable, "DN_50");
    r.dn15Key = EntryKey(r.dnTable, "DN_15");
    auto* schemes = dynamic_cast<CTable*>(db->Get(QStringLiteral("CIRCSCHEME_TAB")).MP);
    r.scheme2WDBV3 = schemes ? dynamic_cast<CDB_CircuitScheme*>(schemes->Get(QStringLiteral("2WD_BV3"))) : nullptr;
    r.schemeCateg = r.scheme2WDBV3 ? r.scheme2WDBV3->GetSchemeCateg() : nullptr;
    return r;
}
} // namespace

CBatchSelectBaseList::CBatchSelectBaseList(const CWaterChar* pWaterChar, int option, CBatchCandidateCache* pCache)
    : CSelectedProductList(pWaterChar, option), m_pCandidateCache(pCache)
{
    // A virtual call in a constructor does not reach derived classes; the qualified name makes
    // that plain.
    CBatchSelectBaseList::Clean();
    m_pclProductDB = GetpKELDB();
    const CBatchCandidateCache::CatalogueRefs refs =
        pCache ? pCache->RefsOf(m_pclProductDB, [this] { return LookUpRefs(m_pclProductDB); }) : LookUpRefs(m_pclProductDB);
    m_pclDNTable = refs.dnTable;
    m_iDN50Key = refs.dn50Key;
    m_iDN15Key = refs.dn15Key;
    m_pclScheme2WDBV3 = refs.scheme2WDBV3;
    m_pclSchemeCateg = refs.schemeCateg;
    m_dRho = pWaterChar ? pWaterChar->GetDens() : 0;
    m_dNu = pWaterChar ? pWaterChar->GetKinVisc() : 0;
}

CBatchSelectBaseList::~CBatchSelectBaseList()
{
    // Must run before the base destructor, which would otherwise find the maps still referring to
    // suggestions owned here.
    CBatchSelectBaseList::Clean();
    m_vecSuggestions.shrink_to_fit();
}

void CBatchSelectBaseList::DestroySuggestions()
{
    for (CSelectedBase* s : m_vecSuggestions)
        delete s;
    m_vecSuggestions.clear();
    // The maps referred to the suggestions just destroyed; the product list must not destroy them.
    m_mapSelected.clear();
    m_mapSelectedTemp.clear();
    // Clearing the map invalidated an iterator to any of its entries.
    m_itSelected = m_mapSelected.end();
    m_pclBestProduct = nullptr;
}

void CBatchSelectBaseList::Clean()
{
    // The order matters: the maps have to be empty before the product list cleans itself, or
    // suggestions could be destroyed twice.
    DestroySuggestions();
    CSelectedProductList::Clean();
}

bool CBatchSelectBaseList::GetSizeRange(int& highest, int& lowest)
{
    if (!m_pclPipe)
        return false;
    const int P = m_pclPipe->GetSizeKey(m_pclProductDB);
    return GetSizeRange(P, P, highest, lowest);
}

bool CBatchSelectBaseList::GetSizeRange(int smallestPipe, int largestPipe, int& highest, int& lowest) const
{
    if (!m_pclTechParam || !m_pclDNTable || m_iDN15Key < 0 || m_iDN50Key < 0)
        return false;
    int above = m_pclTechParam->GetInt(TP::eSizeShiftAbove);
    // This shift is added, not subtracted, so only a negative value reaches down to smaller sizes.
    int below = m_pclTechParam->GetInt(TP::eSizeShift);
    if (above == kWideShift) {
        above = kWideShiftSizes;
        below = -kWideShiftSizes;
    }
    // For example, pipe key 6 with the wide shift and a table of 8 entries gives highest min(9, 8)
    // = 8 and lowest 3; pipe key 2 gives lowest max(-1, 1) = 1.
    highest = std::max(std::min(largestPipe + above, m_pclDNTable->GetItemCount()), m_iDN15Key);
    lowest = std::max(smallestPipe + below, 1);
    return true;
}

void CBatchSelectBaseList::BuildCriteriaKeys(CKelPSortKey* pSmall, CKelPSortKey* pLarge) const
{
    if (!m_pclCriteria || !pSmall || !pLarge)
        return;
    InitKey(*pSmall, m_pclProductDB, m_pclCriteria->Below65);
    InitKey(*pLarge, m_pclProductDB, m_pclCriteria->Above50);
}

std::pair<CKelPSortKey*, CKelPSortKey*> CBatchSelectBaseList::CriteriaKeys(CKelPSortKey& ownSmall,
                                                                           CKelPSortKey& ownLarge) const
{
    // Without a criteria record the cache is left alone, so no keys are ever kept under a null
    // record; the caller's own keys then come back as they were passed in.
    if (m_pCandidateCache && m_pclCriteria)
        return m_pCandidateCache->CriteriaKeysOf(
            m_pclCriteria, [this](CKelPSortKey& small, CKelPSortKey& large) { BuildCriteriaKeys(&small, &large); });
    BuildCriteriaKeys(&ownSmall, &ownLarge);
    // These point at the caller's objects, which must outlive the use of the returned pair.
    return {&ownSmall, &ownLarge};
}

bool CBatchSelectBaseList::MatchesCriteria(CDB_KelProduct& product, int mask, CKelPSortKey& small,
                                           CKelPSortKey& large) const
{
    return MatchesKey(product, mask, product.GetSizeKey() <= m_iDN50Key ? small : large);
}

bool CBatchSelectBaseList::MatchesKey(CDB_KelProduct& product, int mask, CKelPSortKey& criteria)
{
    const CKelPSortKey::CKelPSKMask m(mask);
    // Exact equality of the packed keys: both are sums of whole component values.
    return product.GetSortKey(&m) == criteria.GetSortKey(&m);
}

CSelectedBase* CBatchSelectBaseList::ChooseFirstMatch(std::span<CSelectedBase* const> group, std::span<const int> masks)
{
    CKelPSortKey ownSmall, ownLarge;
    const auto [small, large] = CriteriaKeys(ownSmall, ownLarge);
    for (size_t level = 0; level < masks.size(); ++level) {
        // A level that matches returns at once and one that fails adds nothing, so this clearing
        // really removes what was there before the call, such as an earlier group's matches.
        m_mapSelectedTemp.clear();
        CSelectedBase* best = nullptr;
        for (CSelectedBase* s : group) {
            CDB_KelProduct* p = ProductOf(s);
            if (!p || !MatchesCriteria(*p, masks[level], *small, *large))
                continue;
            // Every match of the level is kept, not just the best, so that FinishRun can offer the
            // alternatives too.
            InsertRanked(m_mapSelectedTemp, p, s);
            // The group's order decides, not the ranking of m_mapSelectedTemp.
            if (!best)
                best = s;
        }
        if (best) {
            best->SetFlag(CSelectedBase::eBest, true);
            // With kValveMasks, a product that differs from the criteria only in PN fails level 0
            // (0x9F), matches level 1 (0x9D) and is marked as relaxed.
            if (level > 0)
                best->SetFlag(CSelectedBase::eBatchRelaxed, true);
            return best;
        }
    }
    return nullptr;
}

CSelectedValve* CBatchSelectBaseList::NewValveSuggestion(CDB_KelProduct& product)
{
    auto* s = new CSelectedValve;
    // Owned from here on, so callers must not delete it.
    m_vecSuggestions.push_back(s);
    InitSuggestion(*s, product);
    return s;
}

void CBatchSelectBaseList::InitSuggestion(CSelectedBase& suggestion, CDB_KelProduct& product)
{
    suggestion.Init(product.GetIDPtr());
    suggestion.SetQ(m_dFlow);
    // Set on each suggestion at first, because the lowest priority of a size is known only after
    // all candidates are in; FinishRun clears it.
    suggestion.SetFlag(CSelectedBase::eNotBestPriority, true);
    // Products of one size with levels 2, 1 and 3 leave 1 in the map. The minimum also counts
    // products that later fail the criteria.
    auto [it, fresh] = m_mapSizePriority.try_emplace(product.GetSizeKey(), product.GetPriorityLevel());
    if (!fresh && product.GetPriorityLevel() < it->second)
        it->second = product.GetPriorityLevel();
}

void CBatchSelectBaseList::InsertRanked(SelectedMap& map, CDB_KelProduct* pProduct, CSelectedBase* pSuggestion)
{
    // The cache takes the product by reference, so a null product must go to the pointer form of
    // InsertSorted.
    if (!m_pCandidateCache || !pProduct || !pSuggestion) {
        InsertSorted(map, pProduct, pSuggestion);
        return;
    }
    InsertSorted(map, m_pCandidateCache->SortFieldsOf(*pProduct), pSuggestion);
}

std::vector<CSelectedBase*> CBatchSelectBaseList::InOrder(const KeyMap& group)
{
    // ChooseFirstMatch takes a span, which needs contiguous storage that a multimap does not
    // offer.
    std::vector<CSelectedBase*> v;
    v.reserve(group.size());
    for (const auto& [key, s] : group)
        v.push_back(s);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Entry step

int CBatchSelectBaseList::BeginRun(double q, const BatchSelCriteria* pCriteria)
{
    // Written as a negation so that NaN, which fails every comparison, is refused too; infinity is
    // caught by the second test.
    if (!(q > 0) || !std::isfinite(q) || !pCriteria)
        return eBadInput;
    m_dFlow = q;
    // Stored before SelectPipes, whose cleaning of the list leaves the criteria in place.
    m_pclCriteria = pCriteria;
    m_pclBestProduct = nullptr;
    m_pclPipe = nullptr;
    IIndSelPipes* ribbon = GetIndSelPipes();
    SelectPipes(ribbon ? ribbon->GetIndSelPipeSeries() : nullptr, ribbon ? ribbon->GetIndSelPipeSize() : nullptr, q);
    m_pclPipe = GetBestPipe();
    // No pipe within the limits: the best rejected one, the only entry then, is the row's pipe.
    if (!m_pclPipe && m_mapPipes.size() == 1)
        m_pclPipe = m_mapPipes.begin()->second.GetpPipe();
    // Several pipes without a best one also end as eNoPipe, since only a single entry is accepted
    // as a fallback.
    return m_pclPipe ? 0 : eNoPipe;
}

int CBatchSelectBaseList::FinishRun(bool selected)
{
    CSelectedBase* strict = nullptr;
    CSelectedBase* relaxed = nullptr;
    if (selected) {
        for (const auto& [key, s] : m_mapSelectedTemp) {
            // The valve kinds' suggestions, and the separator kind's of a separator.
            if (!dynamic_cast<CSelectedValve*>(s) && !dynamic_cast<CDB_Separator*>(ProductOf(s)))
                continue;
            // The conditional picks which of the two pointers is assigned; if several suggestions
            // carried the flag, the last in ranked order would win.
            if (s->IsFlagSet(CSelectedBase::eBest))
                (s->IsFlagSet(CSelectedBase::eBatchRelaxed) ? relaxed : strict) = s;
            CDB_KelProduct* p = ProductOf(s);
            if (!p)
                continue;
            const auto it = m_mapSizePriority.find(p->GetSizeKey());
            // Of two matches of one size with levels 1 and 2, where 1 is the size's lowest, only
            // the first loses the flag.
            if (it != m_mapSizePriority.end() && it->second == p->GetPriorityLevel())
                s->SetFlag(CSelectedBase::eNotBestPriority, false);
            InsertRanked(m_mapSelected, p, s);
        }
    }
    // Only references are dropped; the suggestions live on with their owner.
    m_mapSelectedTemp.clear();
    // A strict match wins over a relaxed one: it gives 0x02 alone, a relaxed one 0x02 | 0x08 =
    // 0x0A.
    if (strict) {
        m_pclBestProduct = strict;
        return eChosen;
    }
    if (relaxed) {
        m_pclBestProduct = relaxed;
        return eChosen | eRelaxed;
    }
    // When selected is false the loop is skipped, so the code depends on what m_mapSelected
    // already holds.
    return m_mapSelected.empty() ? eNoSuggestion : eNoChoice;
}

// ---------------------------------------------------------------------------------------------
// Size restrictions

bool CBatchSelectBaseList::RestrictByWidening(KeyMap& suggestions, int lowest, int highest)
{
    const auto sizeOf = [](const CSelectedBase* s) {
        const CDB_KelProduct* p = ProductOf(s);
        // A suggestion without a product counts as size -1, which max with 0 keeps from moving the
        // lower bound.
        return p ? p->GetSizeKey() : -1;
    };
    int below = kNoSizeBelow;
    int above = kNoSizeAbove;
    bool inside = false;
    for (const auto& [key, s] : suggestions) {
        const int size = sizeOf(s);
        if (size >= lowest && size <= highest) {
            inside = true;
            // One size inside the window settles that it is not widened, so the nearest sizes are
            // no longer needed.
            break;
        }
        if (size < lowest)
            below = std::max(below, size);
        else
            above = std::min(above, size);
    }
    if (!inside) {
        // With a window of 4 to 6 and sizes 2, 3, 8 and 10, below is 3 and above is 8: the window
        // becomes 3 to 8, keeping 3 and 8 and destroying 2 and 10. With only 8 and 10 it becomes 0
        // to 8, and 8 stays.
        lowest = std::min(lowest, below);
        highest = std::max(highest, above);
    }
    for (auto it = suggestions.begin(); it != suggestions.end();) {
        const int size = sizeOf(it->second);
        // The count shrinks as entries are erased, so if none has a product, and so a size, the
        // last one visited survives.
        if ((size >= lowest && size <= highest) || suggestions.size() <= 1) {
            // The map's suggestions must not be in m_vecSuggestions before the call, or they would
            // be owned twice.
            m_vecSuggestions.push_back(it->second);
            ++it;
        } else {
            delete it->second;
            // Erasing invalidates the current iterator, so the loop goes on from the one returned.
            it = suggestions.erase(it);
        }
    }
    // As a last entry is never erased, this is false only for a map that came in empty.
    return !suggestions.empty();
}
