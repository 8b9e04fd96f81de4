/*
 * Keeps the suggestions of a selection run, orders them and marks the best. They wait in a
 * temporary map until RankSuggestions lets those of the lowest priority level per size compete and
 * moves them into m_mapSelected, which owns them from then on. By default they are sorted there by
 * a number packed from size, priority, Kv and further product properties. GetSizeWindow and
 * StartRun prepare a run: they derive the allowed size keys from the pipes and technical
 * parameters, and StartRun also empties what an earlier run left.
 */
#include "selection/selectedproducts.h"

#include "catalogue/characteristic.h"
#include "catalogue/controlvalve.h"
#include "catalogue/pipe.h"
#include "catalogue/product.h"
#include "catalogue/sortkey.h"
#include "catalogue/values.h"
#include "core/database.h"
#include "core/sortedlist.h"
#include "core/table.h"
#include "core/textdb.h"
#include "project/techparam.h"

#include <climits>
#include <cmath>
#include <optional>
#include <set>

namespace {
// Components of the maker's sort key; adding kInverted makes one sort the other way round.
constexpr int kCompSize = 6;
constexpr int kCompType = 7;
constexpr int kCompConnection = 3;
constexpr int kCompBodyMaterial = 4;
constexpr int kCompVersion = 2;
constexpr int kInverted = 256;
// "SizeShiftAbove" of 99 asks for three sizes on either side of the pipes.
constexpr int kWideShift = 99;
constexpr int kWideShiftSizes = 3;
// The Kv a product sorts by: a control valve's Kvs, else its Kv signal, else the largest Kv of
// its characteristic; none when the product has none of them.
std::optional<double> SortKv(const CDB_KelProduct& product)
{
    // Returned as it is, even if it is no usable value; SortKvField turns anything not above 0
    // into 0.
    if (auto* cv = dynamic_cast<const CDB_ControlValve*>(&product))
        return cv->GetKvs();
    if (product.IsKvSignal() && product.GetKvSignal() != -1.0)
        return product.GetKvSignal();
    if (const CDB_ValveCharacteristic* ch = product.GetValveCharacteristic()) {
        const double kvMax = ch->GetKvMax(0);
        if (kvMax != -1.0)
            return kvMax;
    }
    return std::nullopt;
}

int PipeSizeKey(const IDPTR& pipe)
{
    const auto* p = dynamic_cast<const CDB_Pipe*>(pipe.MP);
    return p ? p->GetSizeKey(GetCatalogueDatabase()) : -1;
}
} // namespace

quint64 SortKvField(double kv)
{
    constexpr quint64 kFieldMax = (quint64(1) << kSortKvBits) - 1;
    const double tenKv = 10.0 * kv;
    // NaN lands here too; converting it to an integer would be undefined.
    if (!(tenKv > 0))
        return 0;
    return tenKv >= double(kFieldMax) ? kFieldMax : quint64(tenKv);
}

// ---------------------------------------------------------------------------------------------
// CSelectedBase

void CSelectedBase::CopyFrom(const CSelectedBase* pOther)
{
    if (!pOther)
        return;
    m_IDPtr = pOther->GetIDPtr();
    m_dDp = pOther->m_dDp;
    m_dQ = pOther->m_dQ;
    m_uiFlags = pOther->m_uiFlags != 0 ? quint32(eBest) : 0u;
}

// A value of -1 means none was passed, and a stored one is then left alone. After SetFlag(8, true,
// 5) and SetFlag(8, false) the bit is gone but GetFlagValue(8) still gives 5; clearing with a
// value other than -1 erases it.
void CSelectedBase::SetFlag(int flag, bool set, int value)
{
    if (set) {
        m_uiFlags |= quint32(flag);
        if (value != -1)
            m_mapFlagValues[flag] = value;
        return;
    }
    m_uiFlags &= ~quint32(flag);
    if (value != -1)
        m_mapFlagValues.erase(flag);
}

// The value is looked up whether or not the bit is set, and *pValue stays untouched when none is
// stored, so the caller has to initialise it. A flag of several bits counts as set when one of
// them is.
bool CSelectedBase::IsFlagSet(int flag, int* pValue) const
{
    if (pValue) {
        const auto it = m_mapFlagValues.find(flag);
        if (it != m_mapFlagValues.end())
            *pValue = it->second;
    }
    return (m_uiFlags & quint32(flag)) != 0;
}

int CSelectedBase::GetFlagValue(int flag) const
{
    const auto it = m_mapFlagValues.find(flag);
    return it != m_mapFlagValues.end() ? it->second : -1;
}

void CSelectedValve::CopyFrom(const CSelectedBase* pOther)
{
    if (!pOther)
        return;
    CSelectedBase::CopyFrom(pOther);
    // From a suggestion of another kind only the base part is taken; the valve values here stay as
    // they were.
    if (auto* v = dynamic_cast<const CSelectedValve*>(pOther)) {
        m_dDpSignal = v->m_dDpSignal;
        m_dDpQuarterOpen = v->m_dDpQuarterOpen;
        m_dDpHalfOpen = v->m_dDpHalfOpen;
        m_dDpFullOpen = v->m_dDpFullOpen;
        m_dSetting = v->m_dSetting;
        m_dDistance = v->m_dDistance;
        m_dValue1 = v->m_dValue1;
        m_dValue2 = v->m_dValue2;
        m_dValue3 = v->m_dValue3;
    }
}

// ---------------------------------------------------------------------------------------------
// CSelectedProductList

CSelectedProductList::CSelectedProductList(const CWaterChar* pWaterChar, int option)
    : CSelectPipeList(pWaterChar, option), m_itSelected(m_mapSelected.end())
{
}

CSelectedProductList::~CSelectedProductList() { DestroySelected(); }

void CSelectedProductList::DestroySelected()
{
    // The temporary map never owns: its entries go without being destroyed.
    m_mapSelectedTemp.clear();
    for (auto& [key, p] : m_mapSelected)
        delete p;
    m_mapSelected.clear();
    m_itSelected = m_mapSelected.end();
}

void CSelectedProductList::Clean()
{
    CSelectPipeList::Clean();
    DestroySelected();
}

bool CSelectedProductList::InsertSorted(SelectedMap& map, CDB_KelProduct* pProduct, CSelectedBase* pSuggestion)
{
    // On false the suggestion still belongs to the caller.
    if (!pProduct || !pSuggestion)
        return false;
    InsertSorted(map, ProductSortFields(*pProduct), pSuggestion);
    return true;
}

CSelectedProductList::SortFields CSelectedProductList::ProductSortFields(CDB_KelProduct& product)
{
    // Packing, most significant first: size | P | 10 Kv (15 bits, when there is a Kv) | type,
    // connection, body material, version (each inverted). About 41 bits: exact as a double.
    CKelPSortKey key(&product);
    const CKelPSortKey::CKelPSKMask mask;
    SortFields f;
    const int sizeEntries[] = {kCompSize, -1};
    f.Head = key.GetSortKey64Ordered(&f.PriorityShift, &mask, sizeEntries);
    if (const std::optional<double> kv = SortKv(product)) {
        f.HasKv = true;
        f.KvField = SortKvField(*kv);
    }
    const int tailEntries[] = {kInverted + kCompType, kInverted + kCompConnection, kInverted + kCompBodyMaterial,
                               kInverted + kCompVersion, -1};
    f.Tail = key.GetSortKey64Ordered(&f.TailBits, &mask, tailEntries);
    return f;
}

void CSelectedProductList::InsertSorted(SelectedMap& map, const SortFields& f, CSelectedBase* pSuggestion)
{
    // Taken at insertion, so the flag has to be final by then: changing it later does not move the
    // entry. Of two otherwise equal suggestions the flagged one gets the lower key.
    const quint64 p = pSuggestion->IsFlagSet(CSelectedBase::eNotBestPriority) ? 0 : 1;
    quint64 k = f.Head + (p << f.PriorityShift);
    // Each step shifts what is there and fills the freed bits. With 15 Kv bits, k = 5 and KvField
    // 25 give 5 x 32768 + 25 = 163865; 4 tail bits holding 3 make it 163865 x 16 + 3 = 2621843.
    // Without a Kv the field is left out, not filled with 0.
    if (f.HasKv)
        k = (k << kSortKvBits) + f.KvField;
    k = (k << f.TailBits) + f.Tail;
    map.emplace(double(qint64(k)), pSuggestion);
}

const CDB_StringID* CSelectedProductList::CatalogueEntry(const QString& ID)
{
    CDataBase* db = GetCatalogueDatabase();
    if (!db || IsNoID(ID))
        return nullptr;
    return dynamic_cast<const CDB_StringID*>(db->Get(ID).MP);
}

bool CSelectedProductList::GetSizeWindow(SizeWindow& window)
{
    CDataBase* db = GetCatalogueDatabase();
    IDPTR smallest, largest;
    GetBestPipes(&smallest, &largest);
    window.smallestPipe = PipeSizeKey(smallest);
    window.largestPipe = PipeSizeKey(largest);
    const CDB_StringID* dn15 = CatalogueEntry(QStringLiteral("DN_15"));
    window.dn15 = dn15 ? LeadingInt(dn15->GetID1()) : 0;
    if (!m_pclTechParam)
        return false;
    int above = m_pclTechParam->GetInt(CDS_TechnicalParameter::eSizeShiftAbove);
    int below = m_pclTechParam->GetInt(CDS_TechnicalParameter::eSizeShift);
    // 99 replaces both parameters: pipes with keys 5 to 6 then give 2 to 9, while shifts of 1 and
    // -1 give 4 to 7.
    if (above == kWideShift) {
        above = kWideShiftSizes;
        below = -kWideShiftSizes;
    }
    window.shiftAbove = above;
    window.shiftBelow = below;
    auto* sizes = db ? dynamic_cast<CTable*>(db->Get(QStringLiteral("DN_TAB")).MP) : nullptr;
    const int sizeCount = sizes ? sizes->GetItemCount() : 0;
    // Without DN_TAB the count is 0, so highest is at most 0 and lowest at least 1: an empty
    // window.
    window.highest = std::min(sizeCount, window.largestPipe + above);
    window.lowest = std::max(1, window.smallestPipe + below);
    return window.smallestPipe != -1 && window.largestPipe != -1;
}

bool CSelectedProductList::GetSizeWindows(SizeWindow& normal, SizeWindow& wide)
{
    if (!GetSizeWindow(normal))
        return false;
    // Comes before widening, so that the wide window is derived from the raised one. The
    // parameters are known to be there, as GetSizeWindow fails without them.
    normal.RaiseToDn15();
    wide = normal.Widened(m_pclTechParam->GetInt(CDS_TechnicalParameter::eMaxSizeShift));
    return true;
}

bool CSelectedProductList::StartRun(const QString& tableID, SizeWindow& window)
{
    CDataBase* db = GetCatalogueDatabase();
    if (m_mapPipes.empty() || !m_pclTechParam || !m_pclWaterChar || !db || !db->Get(tableID).MP)
        return false;
    // The checks above leave an earlier result intact; from here on a failure leaves the list
    // empty.
    DestroySelected();
    // RankSuggestions can lower a level but not raise it: an old 1 for a size would shut out new
    // products of level 2.
    m_mapSizePriority.clear();
    if (!GetSizeWindow(window))
        return false;
    window.RaiseToDn15();
    return true;
}

void CSelectedProductList::FilterCandidates(CSortedList& candidates, const std::function<bool(CData*)>& keep)
{
    QString text;
    void* data = nullptr;
    for (bool more = candidates.GetFirst(text, data); more; more = candidates.GetNext(text, data)) {
        // The cast cannot check anything: entries must have been stored as CData pointers.
        if (!keep(static_cast<CData*>(data)))
            candidates.DeleteCurrent();
    }
}

// Works in three passes, since each needs the one before finished: the lowest priority level per
// size, then track over the products at that level, then isBest and the move into m_mapSelected.
// With levels 2, 1 and 1 in one size, the two at level 1 compete and the other is moved without
// competing.
template <class S>
void CSelectedProductList::RankSuggestions(const RankTrack<S>& track, const RankBest<S>& isBest,
                                           const RankKey<S>& key)
{
    const auto valveOf = [](CSelectedBase* b, S*& v, CDB_KelProduct*& p) {
        v = dynamic_cast<S*>(b);
        p = v ? dynamic_cast<CDB_KelProduct*>(v->GetIDPtr().MP) : nullptr;
        return p != nullptr;
    };
    const auto preferred = [this](const CDB_KelProduct& p) {
        const auto it = m_mapSizePriority.find(p.GetSizeKey());
        return it != m_mapSizePriority.end() && it->second == p.GetPriorityLevel();
    };
    S* v = nullptr;
    CDB_KelProduct* p = nullptr;
    for (m_itSelected = m_mapSelectedTemp.begin(); m_itSelected != m_mapSelectedTemp.end(); ++m_itSelected) {
        if (!valveOf(m_itSelected->second, v, p))
            continue;
        auto [it, fresh] = m_mapSizePriority.try_emplace(p->GetSizeKey(), p->GetPriorityLevel());
        if (!fresh && p->GetPriorityLevel() < it->second)
            it->second = p->GetPriorityLevel();
    }
    // Only those that competed may be marked: a suggestion never tracked can hold a distance
    // equal to the best one by chance (0 left from its construction, say).
    std::set<const S*> competed;
    for (m_itSelected = m_mapSelectedTemp.begin(); m_itSelected != m_mapSelectedTemp.end(); ++m_itSelected) {
        if (!valveOf(m_itSelected->second, v, p) || !preferred(*p))
            continue;
        // Has to precede the insertion below, where the flag decides the P bit of the key.
        v->SetFlag(CSelectedBase::eNotBestPriority, false);
        if (track(*v, *p))
            competed.insert(v);
    }
    for (m_itSelected = m_mapSelectedTemp.begin(); m_itSelected != m_mapSelectedTemp.end(); ++m_itSelected) {
        CSelectedBase* b = m_itSelected->second;
        const bool valve = valveOf(b, v, p);
        if (valve && preferred(*p) && competed.count(v) && isBest(*v, *p))
            v->SetFlag(CSelectedBase::eBest, true);
        // A suggestion of another kind than S has p null here but may still have a product; it
        // then goes in by the default key even when a key function is given.
        if (valve && key)
            m_mapSelected.emplace(key(*v, *p), b);
        else if (!InsertSorted(m_mapSelected, p ? p : dynamic_cast<CDB_KelProduct*>(b->GetIDPtr().MP), b))
            delete b; // no product to sort it by: nobody would own it
    }
    // Its pointers now belong to m_mapSelected or are already deleted, so nothing is freed here.
    m_mapSelectedTemp.clear();
    m_itSelected = m_mapSelected.end();
}

// The template body is in this source, so a further suggestion type used from another source needs
// its own instantiation here, or linking fails.
template void CSelectedProductList::RankSuggestions<CSelectedValve>(const RankTrack<CSelectedValve>&,
                                                                    const RankBest<CSelectedValve>&,
                                                                    const RankKey<CSelectedValve>&);
template void CSelectedProductList::RankSuggestions<CSelectedSeparator>(const RankTrack<CSelectedSeparator>&,
                                                                        const RankBest<CSelectedSeparator>&,
                                                                        const RankKey<CSelectedSeparator>&);
