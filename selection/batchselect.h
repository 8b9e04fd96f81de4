#pragma once
// What every batch selection kind shares. A batch list chooses one product for one grid row by
// itself: the row's pipe comes from the ribbon's series, the kind collects and evaluates the
// candidates of the pipe's size window, and the first candidate whose catalogue properties match
// the dialog's criteria becomes the row's product, the criteria relaxed one component at a time
// until something matches. The row's status is the result code of the entry step.
//
// Matching: a product matches at a level when its sort key packed under the level's mask
// (CDB_Product::GetSortKey) equals, as a double, the criteria key packed under the same mask;
// the small-size criteria serve products up to the size key of "DN_50", the large-size ones the
// larger products.
//
// Invariant: m_vecSuggestions owns every suggestion a run created and kept; m_mapSelected and
// m_mapSelectedTemp only refer to them (the product list's own destruction finds them empty).
// The criteria record and the catalogue outlive the list. One list serves one row; a new run
// (SelectPipes cleans the whole list) destroys the previous suggestions. GUI thread only; the
// lists show no messages, every failure is a result code.

#include "selection/selectedproducts.h"

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

class CDB_Actuator;
class CDB_CircSchemeCateg;
class CDB_CircuitScheme;
class CDB_ControlValve;
class CDB_Pipe;
class CKelDatabase;
class CKelPSortKey;
class CTable;
struct BatchSelCriteria;
class CSortedList;

// The catalogue's answers of one Suggest. Every row of a batch asks the catalogue the same
// questions (the kind's fixed arguments and the dialog's criteria), so the first row's answer
// serves the rest. It knows nothing of catalogue changes: it lives for one Suggest only.
class CBatchCandidateCache {
public:
    CBatchCandidateCache();
    ~CBatchCandidateCache();
    CBatchCandidateCache(const CBatchCandidateCache&) = delete;
    CBatchCandidateCache& operator=(const CBatchCandidateCache&) = delete;

    // Size key -> candidate product, ascending; equal keys in the order they were put in.
    using SizeMap = std::multimap<int, CDB_KelProduct*>;
    // The catalogue entries every list looks up when it is made.
    struct CatalogueRefs {
        const CKelDatabase* db = nullptr;
        CTable* dnTable = nullptr;
        int dn50Key = -1;
        int dn15Key = -1;
        CDB_CircuitScheme* scheme2WDBV3 = nullptr;
        CDB_CircSchemeCateg* schemeCateg = nullptr;
    };

    // The list kept under key, filled by query at the key's first use.
    const CSortedList& Get(const QString& key, const std::function<void(CSortedList&)>& query);
    // The product's packed sort fields, packed at its first use: every row ranks the same products.
    const CSelectedProductList::SortFields& SortFieldsOf(CDB_KelProduct& product);
    // The candidates of one of the cache's own lists by size, as fill puts them in for the kind
    // of product, filled at the list's and kind's first ask; null for a list the cache does not
    // keep (its address may be another list's in the next row).
    const SizeMap* SizesOf(const CSortedList& list, std::type_index kind, const std::function<void(SizeMap&)>& fill);
    // The criteria keys of both size groups (small, large) of the criteria record, built by build
    // at the record's first use: the record stays as it is for the whole Suggest.
    std::pair<CKelPSortKey*, CKelPSortKey*> CriteriaKeysOf(const BatchSelCriteria* criteria,
                                                           const std::function<void(CKelPSortKey&, CKelPSortKey&)>& build);

    // The entries kept for the catalogue db, made by make at its first ask.
    const CatalogueRefs& RefsOf(const CKelDatabase* db, const std::function<CatalogueRefs()>& make);

private:
    struct CriteriaKeys;
    CatalogueRefs m_Refs;
    bool m_bRefs = false;
    std::map<QString, std::unique_ptr<CSortedList>> m_Lists;
    std::unordered_map<const CDB_KelProduct*, CSelectedProductList::SortFields> m_SortFields;
    std::map<std::pair<const CSortedList*, std::type_index>, SizeMap> m_Sizes;
    std::map<const BatchSelCriteria*, std::unique_ptr<CriteriaKeys>> m_CriteriaKeys;
};

class CBatchSelectBaseList : public CSelectedProductList {
public:
    // Result codes (bits) of a row.
    enum Result : int {
        eNoSuggestion = 0x01,
        eChosen = 0x02,      // matches every criterion of the first level
        eNoChoice = 0x04,    // suggestions exist, none chosen
        eRelaxed = 0x08,     // with eChosen: matches only relaxed criteria
        eBadInput = 0x20,    // flow not positive and finite, or no criteria record
        eNoPipe = 0x40,      // no pipe for the flow
    };
    // A row with any of these bits has no product.
    static constexpr int kNoProductMask = eNoSuggestion | eBadInput | eNoPipe;
    // The relaxation levels of the valve kinds (BCV, PICV, balancing valve), first level first:
    // type, family, body material, connection, version and PN; then PN, version, connection, body
    // material and family dropped in this order.
    static constexpr int kValveMasks[] = {0x9F, 0x9D, 0x99, 0x91, 0x81, 0x80};

    // The product list with the fluid (not owned, may be null) and option, Clean, then the
    // catalogue references: "DN_TAB" with the keys of "DN_50" and "DN_15" (-1 when missing), the
    // scheme "2WD_BV3" of "CIRCSCHEME_TAB" and its category (null when missing), the fluid's
    // density and viscosity (0 without fluid). With the candidate cache pCache (kept as
    // SetCandidateCache keeps it) the references are the cache's, looked up by its first list.
    explicit CBatchSelectBaseList(const CWaterChar* pWaterChar = nullptr, int option = 0,
                                  CBatchCandidateCache* pCache = nullptr);
    ~CBatchSelectBaseList() override;

    // Destroys every suggestion of m_vecSuggestions, empties m_mapSelected without destroying
    // more, then the product list's Clean. The inputs of the row (criteria, Dp) stay.
    void Clean() override;

    // The product size window of the row's pipe: Above and Below from "SizeShiftAbove" and
    // "SizeShift" (99 above: +3 and -3); highest = min(P + Above, count of "DN_TAB") raised to
    // the key of "DN_15"; lowest = P + Below raised to 1. False, outputs unchanged, without
    // technical parameters, pipe or size table.
    bool GetSizeRange(int& highest, int& lowest);
    // The same window around two pipe size keys: highest from the largest, lowest from the
    // smallest. False, outputs unchanged, without technical parameters or size table.
    bool GetSizeRange(int smallestPipe, int largestPipe, int& highest, int& lowest) const;
    // The criteria keys of both size groups (type, family, body material, connection, version,
    // PN of the record; no size; priority 0). Nothing without criteria record or an output.
    void BuildCriteriaKeys(CKelPSortKey* pSmall, CKelPSortKey* pLarge) const;

    // The actuator for the row's chosen valve (batchselectactr.cpp): the valve's set actuators
    // the valve also lists, else its group's; those closing the valve against m_dDp, else those
    // of the largest close-off Dp; filtered by the criteria's supply, signal and fail-safe, then
    // fail-safe any, signal any, nothing; the weakest first maximum force or torque, the first
    // of equals. Null without valve or actuator.
    CDB_Actuator* GetBestActuator(CDB_ControlValve* pValve);
    // Close-off Dp (Pa; -1 without a close-off characteristic of kind 0) -> actuator of the
    // valve's set actuators (packages) or group; the map is emptied first. The number collected.
    int CollectActuators(CDB_ControlValve* pValve, std::multimap<double, CDB_Actuator*>* pMap, bool packages);

    // The suggestion the last run chose; null when none.
    CSelectedBase* GetBestProduct() const { return m_pclBestProduct; }
    // The row's pipe of the last run; null before it or when there was none.
    CDB_Pipe* GetPipe() const { return m_pclPipe; }
    const BatchSelCriteria* GetCriteria() const { return m_pclCriteria; }
    double GetRowDp() const { return m_dDp; }
    int GetDN50Key() const { return m_iDN50Key; }
    int GetDN15Key() const { return m_iDN15Key; }
    const std::vector<CSelectedBase*>& GetSuggestions() const { return m_vecSuggestions; }
    // The answers the list's catalogue queries are taken from and kept in (not owned; null: each
    // run asks the catalogue itself).
    void SetCandidateCache(CBatchCandidateCache* pCache) { m_pCandidateCache = pCache; }
    CBatchCandidateCache* GetCandidateCache() const { return m_pCandidateCache; }

protected:
    // Size key -> candidate product, ascending.
    using SizeMap = CBatchCandidateCache::SizeMap;
    // Ranking or sort key -> suggestion, ascending; equal keys in insertion order.
    using KeyMap = std::multimap<double, CSelectedBase*>;

    // Entry steps 1 to 4 with the row's inputs: 0 when the kind's selection may run, else the
    // result code (eBadInput, eNoPipe). The Dp, where the kind takes one, is stored by the kind.
    int BeginRun(double q, const BatchSelCriteria* pCriteria);
    // Entry steps 6 to 8 after the kind's selection: every valid suggestion of m_mapSelectedTemp
    // enters m_mapSelected (eNotBestPriority cleared for its size's lowest priority), the best
    // ones found become m_pclBestProduct; the result code.
    int FinishRun(bool selected);

    // Restriction of a size-keyed map to [lowest, highest] by exact bounds: with a candidate of
    // size lowest, everything outside the window goes; else with one of size highest, everything
    // above it; else candidates all above the window keep their smallest size, candidates all
    // below it go, and candidates inside or straddling the window stay. Erased values are
    // destroyed with the map's nodes (an owning value type destroys what it owns).
    template <class T>
    static void RestrictToExactBounds(std::multimap<int, T>& candidates, int lowest, int highest);
    // The part of a size-keyed map RestrictToExactBounds would keep, as a range of it.
    template <class Map>
    static std::pair<typename Map::const_iterator, typename Map::const_iterator> ExactBoundsRange(const Map& candidates,
                                                                                                 int lowest, int highest);
    // The products of the list that are a Product by size key: from the candidate cache when the
    // list is one of its answers, else own filled and returned.
    template <class Product>
    const SizeMap& CandidatesBySize(const CSortedList& list, SizeMap& own) const;
    // The criteria keys of both size groups: from the candidate cache when the list has one, else
    // the own ones built (BuildCriteriaKeys).
    std::pair<CKelPSortKey*, CKelPSortKey*> CriteriaKeys(CKelPSortKey& ownSmall, CKelPSortKey& ownLarge) const;
    // Restriction of the suggestions of the map to [lowest, highest], widened to the nearest
    // sizes around it when none lies inside (0 and 99999 when there is none); those kept move
    // into m_vecSuggestions, the others are destroyed, except a last entry, which always stays.
    // False when the map ends empty.
    bool RestrictByWidening(KeyMap& suggestions, int lowest, int highest);
    // InsertSorted with the product's fields from the candidate cache when the list has one.
    void InsertRanked(SelectedMap& map, CDB_KelProduct* pProduct, CSelectedBase* pSuggestion);
    // The suggestions of a ranked group in its order.
    static std::vector<CSelectedBase*> InOrder(const KeyMap& group);

    // True when the product matches the criteria keys under the mask; the key of the product's
    // size group is taken.
    bool MatchesCriteria(CDB_KelProduct& product, int mask, CKelPSortKey& small, CKelPSortKey& large) const;
    // True when the product's key under the mask equals the criteria key under it.
    static bool MatchesKey(CDB_KelProduct& product, int mask, CKelPSortKey& criteria);
    // The valve kinds' choice over one group of suggestions in its order: per level of the masks
    // m_mapSelectedTemp is emptied and receives every matching suggestion; the first match is the
    // best, gets eBest (and eBatchRelaxed past the first level) and ends the levels. The best, or
    // null when no level matched (m_mapSelectedTemp then empty).
    CSelectedBase* ChooseFirstMatch(std::span<CSelectedBase* const> group, std::span<const int> masks);
    // A new suggestion of the product, owned by m_vecSuggestions, with the design flow and
    // eNotBestPriority alone; the size map keeps the product's priority when it is the lowest.
    CSelectedValve* NewValveSuggestion(CDB_KelProduct& product);
    // The same start for a suggestion the caller owns (the kinds that keep only some of their
    // candidates): the product, the design flow, eNotBestPriority alone, the size map.
    void InitSuggestion(CSelectedBase& suggestion, CDB_KelProduct& product);
    // The answer of a catalogue query: from the cache under key() when the list has one, else
    // query fills own and own is the answer (no key is made then).
    template <class Key, class Query>
    const CSortedList& Candidates(const Key& key, CSortedList& own, const Query& query) const
    {
        if (!m_pCandidateCache) {
            query(own);
            return own;
        }
        return m_pCandidateCache->Get(key(), query);
    }

    CKelDatabase* m_pclProductDB = nullptr;
    CTable* m_pclDNTable = nullptr;
    int m_iDN50Key = -1;
    int m_iDN15Key = -1;
    CDB_CircuitScheme* m_pclScheme2WDBV3 = nullptr;
    CDB_CircSchemeCateg* m_pclSchemeCateg = nullptr;
    CSelectedBase* m_pclBestProduct = nullptr;
    CDB_Pipe* m_pclPipe = nullptr;
    const BatchSelCriteria* m_pclCriteria = nullptr;
    double m_dRho = 0; // kg/m3
    double m_dNu = 0;  // m2/s
    double m_dDp = 0;  // Pa; not above 0: the kind's default
    std::vector<CSelectedBase*> m_vecSuggestions;
    CBatchCandidateCache* m_pCandidateCache = nullptr;

    // Destroys every suggestion and forgets the maps' references to them and the best product.
    void DestroySuggestions();
};

template <class Map>
std::pair<typename Map::const_iterator, typename Map::const_iterator>
CBatchSelectBaseList::ExactBoundsRange(const Map& candidates, int lowest, int highest)
{
    const auto none = std::make_pair(candidates.end(), candidates.end());
    if (candidates.empty())
        return none;
    if (candidates.count(lowest)) {
        const auto first = candidates.lower_bound(lowest);
        return {first, highest < lowest ? first : candidates.upper_bound(highest)};
    }
    if (candidates.count(highest))
        return {candidates.begin(), candidates.upper_bound(highest)};
    const int smallest = candidates.begin()->first;
    const auto last = smallest > highest ? candidates.upper_bound(smallest) : candidates.end();
    // What is left all below the window goes too.
    if (std::prev(last)->first < lowest)
        return none;
    return {candidates.begin(), last};
}

template <class T>
void CBatchSelectBaseList::RestrictToExactBounds(std::multimap<int, T>& candidates, int lowest, int highest)
{
    const auto [first, last] = ExactBoundsRange(candidates, lowest, highest);
    candidates.erase(last, candidates.cend());
    candidates.erase(candidates.cbegin(), first);
}

template <class Product>
const CBatchSelectBaseList::SizeMap& CBatchSelectBaseList::CandidatesBySize(const CSortedList& list, SizeMap& own) const
{
    const auto fill = [&list](SizeMap& sizes) {
        list.ForEach([&](const QString&, double, void* data) {
            if (auto* p = dynamic_cast<Product*>(static_cast<CData*>(data)))
                sizes.emplace(p->GetSizeKey(), p);
        });
    };
    if (m_pCandidateCache)
        if (const SizeMap* kept = m_pCandidateCache->SizesOf(list, typeid(Product), fill))
            return *kept;
    fill(own);
    return own;
}
