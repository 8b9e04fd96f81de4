#include "selection/selectedproducts.h"

#include "catalogue/characteristic.h"
#include "catalogue/controlvalve.h"
#include "catalogue/product.h"
#include "catalogue/sortkey.h"

#include <cmath>
#include <optional>

namespace {
// Components of the maker's sort key; adding kInverted makes one sort the other way round.
constexpr int kCompSize = 6;
constexpr int kCompType = 7;
constexpr int kCompConnection = 3;
constexpr int kCompBodyMaterial = 4;
constexpr int kCompVersion = 2;
constexpr int kInverted = 256;
// The Kv a product sorts by: a control valve's Kvs, else its Kv signal, else the largest Kv of
// its characteristic; none when the product has none of them.
std::optional<double> SortKv(const CDB_KelProduct& product)
{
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

} // namespace

quint64 SortKvField(double kv)
{
    constexpr quint64 kFieldMax = (quint64(1) << kSortKvBits) - 1;
    const double tenKv = 10.0 * kv;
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
    if (!pProduct || !pSuggestion)
        return false;
    // Packing, most significant first: size | P | 10 Kv (15 bits, when there is a Kv) | type,
    // connection, body material, version (each inverted). About 41 bits: exact as a double.
    CKelPSortKey key(pProduct);
    const CKelPSortKey::CKelPSKMask mask;
    int s = 0;
    const int sizeEntries[] = {kCompSize, -1};
    quint64 k = key.GetSortKey64Ordered(&s, &mask, sizeEntries);
    const quint64 p = pSuggestion->IsFlagSet(CSelectedBase::eNotBestPriority) ? 0 : 1;
    k += p << s;
    if (const std::optional<double> kv = SortKv(*pProduct))
        k = (k << kSortKvBits) + SortKvField(*kv);
    int t = 0;
    const int tailEntries[] = {kInverted + kCompType, kInverted + kCompConnection, kInverted + kCompBodyMaterial,
                               kInverted + kCompVersion, -1};
    const quint64 tail = key.GetSortKey64Ordered(&t, &mask, tailEntries);
    k = (k << t) + tail;
    map.emplace(double(qint64(k)), pSuggestion);
    return true;
}
