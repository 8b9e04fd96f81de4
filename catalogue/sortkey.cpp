/*
 * Packs a product's components into one number, so that products can be ordered by comparing
 * numbers. A key made from a product holds pointers at first; EnsureBuilt turns them into bytes
 * and picks the layout, in which descriptor i describes byte i. The fixed packing serves Compare
 * and IsEqual and is unpacked by SetFromKeyValue; in the two ordered packings the caller's entry
 * list decides which component weighs most. Keys can be compared only if they share packing,
 * layout, mask and entry list.
 */
#include "catalogue/sortkey.h"

#include "catalogue/product.h"
#include "catalogue/streamtodouble.h"
#include "catalogue/values.h"

#include <cmath>
#include <vector>

namespace {
// family, highest PN, priority, type: all in the low half.
constexpr CProductSortKey::Descriptor kProductLayout[4] = {
    {0, 0, 8, 0, 0xFF},
    {0, 0, 4, 8, 0x0F},
    {0, 0, 4, 12, 0x0F},
    {0, 0, 4, 16, 0x0F},
};

// family, highest PN, version, connection (low half); body material, priority, size, type
// (high half). Family, PN and version overlap in the fixed packing: their shifted values add.
constexpr CProductSortKey::Descriptor kKelLayout[8] = {
    {0, 0, 4, 13, 0xFF}, {0, 0, 4, 13, 0x0F}, {0, 0, 6, 12, 0x3F}, {0, 0, 6, 18, 0x3F},
    {1, 0, 4, 0, 0x0F},  {1, 0, 4, 4, 0x0F},  {1, 0, 5, 8, 0x1F},  {1, 0, 4, 13, 0x0F},
};

// Lifts the high half above the low one. The high half of the eight-part layout sums to at most
// 131071, so a fixed key stays below 2^49 and is exact in a double.
constexpr double kTwo32 = 4294967296.0;
constexpr double kTwo20 = 1048576.0;
// The ordered packing keeps a double exact: 52 bits in all, the lower part at most 20.
constexpr int kMaxOrderedWidth = 52;
constexpr int kUpperWidth = 32;
constexpr int kLowerWidth = 20;


// Width 4 gives 0x0F. Shifting a 32-bit one by 32 is undefined, hence the separate case.
quint32 LowMask(int width) { return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u); }
} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

CProductSortKey::CProductSortKey(const CDB_Product* pProduct)
{
    if (!pProduct)
        return;
    // A deleted product gets 65535, of which PriorityComponent keeps the low four bits: 15, the
    // highest value the component can take.
    const double priority = pProduct->IsDeleted() ? 65535.0 : double(pProduct->GetPriorityLevel());
    Init(AsStringID(pProduct->GetTypeIDPtr().MP), AsStringID(pProduct->GetFamilyIDPtr().MP),
         AsStringID(pProduct->GetPNIDPtr(true).MP), priority);
}

CProductSortKey::CProductSortKey(quint32 low, quint32 high) { SetHalves(low, high); }

CProductSortKey::CProductSortKey(const CDB_StringID* pType, const CDB_StringID* pFamily, const CDB_StringID* pPN,
                                 double priority)
{
    Init(pType, pFamily, pPN, priority);
}

void CProductSortKey::Init(const CDB_StringID* pType, const CDB_StringID* pFamily, const CDB_StringID* pPN,
                           double priority)
{
    SetHalves(0, 0);
    // Only the pointers are kept; their text is read when the bytes are built, so the string IDs
    // must live at least until then.
    m_pType = pType;
    m_pFamily = pFamily;
    m_pPN = pPN;
    m_dPriority = priority;
}

CKelPSortKey::CKelPSortKey(const CDB_KelProduct* pProduct) : CKelPSortKey(pProduct, SPNScale()) {}

CKelPSortKey::CKelPSortKey(const CDB_KelProduct* pProduct, const SPNScale& scale)
{
    if (!pProduct)
        return;
    const double priority = pProduct->IsDeleted() ? 65535.0 : double(pProduct->GetPriorityLevel());
    Init(AsStringID(pProduct->GetTypeIDPtr().MP), AsStringID(pProduct->GetSizeIDPtr().MP),
         AsStringID(pProduct->GetFamilyIDPtr().MP), AsStringID(pProduct->GetBodyMaterialIDPtr().MP),
         AsStringID(pProduct->GetConnectIDPtr().MP), AsStringID(pProduct->GetVersionIDPtr().MP),
         AsStringID(pProduct->GetPNIDPtr(true, scale).MP), priority);
}

CKelPSortKey::CKelPSortKey(const CDB_StringID* pType, const CDB_StringID* pSize, const CDB_StringID* pFamily,
                           const CDB_StringID* pBodyMaterial, const CDB_StringID* pConnect,
                           const CDB_StringID* pVersion, const CDB_StringID* pPN, double priority)
{
    // The argument order here is not the byte order; BuildComponents assigns each component to its
    // byte.
    Init(pType, pSize, pFamily, pBodyMaterial, pConnect, pVersion, pPN, priority);
}

void CKelPSortKey::Init(const CDB_StringID* pType, const CDB_StringID* pSize, const CDB_StringID* pFamily,
                        const CDB_StringID* pBodyMaterial, const CDB_StringID* pConnect,
                        const CDB_StringID* pVersion, const CDB_StringID* pPN, double priority)
{
    CProductSortKey::Init(pType, pFamily, pPN, priority);
    m_pSize = pSize;
    m_pBodyMaterial = pBodyMaterial;
    m_pConnect = pConnect;
    m_pVersion = pVersion;
}

// ---------------------------------------------------------------------------------------------
// Components

quint32 CProductSortKey::Low() const
{
    // Byte 0 is the lowest. Shifting instead of copying memory makes the result independent of the
    // machine's byte order; SetHalves is the exact inverse.
    return quint32(m_Bytes[0]) | (quint32(m_Bytes[1]) << 8) | (quint32(m_Bytes[2]) << 16) |
           (quint32(m_Bytes[3]) << 24);
}

quint32 CProductSortKey::High() const
{
    return quint32(m_Bytes[4]) | (quint32(m_Bytes[5]) << 8) | (quint32(m_Bytes[6]) << 16) |
           (quint32(m_Bytes[7]) << 24);
}

void CProductSortKey::SetHalves(quint32 low, quint32 high)
{
    for (int i = 0; i < 4; ++i) {
        m_Bytes[i] = quint8(low >> (8 * i));
        m_Bytes[4 + i] = quint8(high >> (8 * i));
    }
}

quint8 CProductSortKey::IntComponent(const CDB_StringID* p)
{
    int v = 0;
    if (!p || !StreamToInt(p->GetID1(), v))
        return 0;
    // Keeps the value modulo 256: 300 becomes 44 and -1 becomes 255. A missing or unreadable ID
    // gives 0, just like a real 0.
    return quint8(quint32(v));
}

quint8 CProductSortKey::PNComponent(const CDB_StringID* p)
{
    double v = 0;
    if (!p || !StreamToDouble(p->GetID1(), v))
        return 0;
    // Whole units of 100000 count and the rest is cut off: 1600000 gives 16, 250000 gives 2.
    const double bars = std::trunc(v / 100000.0);
    // Beyond 64 bits the truncation has no value; such a PN counts as unreadable.
    if (!std::isfinite(bars) || std::fabs(bars) >= 9.2e18)
        return 0;
    return quint8(quint64(qint64(bars)));
}

quint8 CProductSortKey::PriorityComponent(double priority)
{
    if (!std::isfinite(priority) || std::fabs(priority) >= 9.2e18)
        return 0;
    // The fraction is dropped first, then all but four bits: 3.9 gives 3 and 16 gives 0.
    return quint8(quint32(quint64(qint64(priority))) & 0x0Fu);
}

void CProductSortKey::SetLayout()
{
    m_pLayout = kProductLayout;
    m_iLayoutCount = 4;
}

void CKelPSortKey::SetLayout()
{
    m_pLayout = kKelLayout;
    m_iLayoutCount = 8;
}

void CProductSortKey::BuildComponents()
{
    // Bytes already present are kept, so a key made from halves or from a key value is not
    // overwritten by its unset pointers.
    if (!IsEmpty())
        return;
    m_Bytes[0] = IntComponent(m_pFamily);
    m_Bytes[1] = PNComponent(m_pPN);
    m_Bytes[2] = PriorityComponent(m_dPriority);
    m_Bytes[3] = IntComponent(m_pType);
}

void CKelPSortKey::BuildComponents()
{
    if (!IsEmpty())
        return;
    // This order must match kKelLayout. Type is byte 7 here but byte 3 in the four-part key, so
    // masks and entries written for one class do not suit the other.
    m_Bytes[0] = IntComponent(m_pFamily);
    m_Bytes[1] = PNComponent(m_pPN);
    m_Bytes[2] = IntComponent(m_pVersion);
    m_Bytes[3] = IntComponent(m_pConnect);
    m_Bytes[4] = IntComponent(m_pBodyMaterial);
    m_Bytes[5] = PriorityComponent(m_dPriority);
    m_Bytes[6] = IntComponent(m_pSize);
    m_Bytes[7] = IntComponent(m_pType);
}

void CProductSortKey::EnsureBuilt()
{
    BuildComponents();
    if (!m_pLayout)
        SetLayout();
}

int CProductSortKey::GetComponentWidth(int index)
{
    if (!m_pLayout)
        SetLayout();
    // An index outside the layout has width 0, which lets EntryValue treat it as an entry that
    // adds nothing.
    if (index < 0 || index >= m_iLayoutCount)
        return 0;
    return m_pLayout[index].width;
}

// ---------------------------------------------------------------------------------------------
// Packings

CProductSortKey::Halves CProductSortKey::ApplyMask(const CPSKMask* pMask)
{
    // No mask selects nothing, so GetSortKey(nullptr) gives 0; a full key needs a full mask.
    if (!pMask)
        return {0, 0};
    if (pMask->IsFull())
        return {Low(), High()};
    // Bit i keeps byte i: bits 5 keep bytes 0 and 2. The stored bytes stay untouched, so the same
    // key can be asked again with another mask.
    const int bits = pMask->GetBits() & pMask->GetAll();
    quint8 masked[8];
    for (int i = 0; i < 8; ++i)
        masked[i] = (bits & (1 << i)) ? m_Bytes[i] : 0;
    quint32 low = 0, high = 0;
    for (int i = 0; i < 4; ++i) {
        low |= quint32(masked[i]) << (8 * i);
        high |= quint32(masked[4 + i]) << (8 * i);
    }
    return {low, high};
}

// In the four-part layout, family 3, PN 10, priority 2 and type 1 give 3 + 2560 + 8192 + 65536 =
// 76291.
double CProductSortKey::GetSortKey(const CPSKMask* pMask)
{
    EnsureBuilt();
    const Halves bytes = ApplyMask(pMask);
    quint32 sums[2] = {0, 0};
    for (int i = 0; i < m_iLayoutCount; ++i) {
        const Descriptor& d = m_pLayout[i];
        // This picks the half the byte is stored in; d.half below picks the sum it is added to.
        const quint32 half = i < 4 ? bytes.first : bytes.second;
        const quint32 byte = (half >> (8 * (i % 4))) & 0xFFu;
        sums[d.half ? 1 : 0] += (byte & quint32(quint16(d.mask))) << d.shift;
    }
    return double(sums[1]) * kTwo32 + double(sums[0]);
}

quint8 CProductSortKey::EntryValue(const Halves& bytes, int entry, const CPSKMask* pMask, int& width)
{
    // An entry is a component index, with the descending flag possibly added to it.
    const int index = entry & pMask->GetAll();
    const int desc = pMask->GetDescending();
    const bool descending = (entry & desc) == desc;
    width = GetComponentWidth(index);
    if (width <= 0 || index >= 8) {
        width = 0;
        return 0;
    }
    const quint32 half = index < 4 ? bytes.first : bytes.second;
    quint32 v = (half >> (8 * (index % 4))) & 0xFFu;
    // Inverting within the width reverses the order: with width 4, 3 becomes 12 and 5 becomes 10.
    // A component blanked by the mask becomes all ones, here 15.
    if (descending)
        v = ~v;
    return quint8(v & LowMask(width));
}

double CProductSortKey::GetSortKeyOrdered(const CPSKMask* pMask, const int* pEntries)
{
    // The entry list must end with -1, as nothing else stops the loop. A result of 0 can mean a
    // missing argument, an empty list, too many bits or a true zero.
    if (!pMask || !pEntries)
        return 0;
    EnsureBuilt();
    const Halves bytes = ApplyMask(pMask);
    struct Item {
        quint32 value;
        int width;
    };
    std::vector<Item> items;
    int total = 0;
    for (const int* p = pEntries; *p != -1; ++p) {
        int w = 0;
        const quint8 v = EntryValue(bytes, *p, pMask, w);
        items.push_back({v, w});
        total += w;
        if (total > kMaxOrderedWidth)
            return 0;
    }
    if (items.empty())
        return 0;
    // A single entry is returned unscaled, while longer lists are multiplied up by 2^20, so the
    // two kinds do not compare.
    if (items.size() == 1)
        return double(items[0].value);

    // The upper part ends before the entry that takes the running width above 32 bits.
    size_t split = 1;
    bool limited = false;
    int running = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        running += items[i].width;
        // A component is not split between the parts. All eight in byte order have widths 4, 4, 6,
        // 6, 4, 4, 5, 4: the seventh would reach 33, so 28 bits go up and 9 go down.
        if (running > kUpperWidth) {
            split = i;
            limited = true;
            break;
        }
    }
    if (limited) {
        int lower = 0;
        for (size_t i = split; i < items.size(); ++i)
            lower += items[i].width;
        // The total of 52 does not rule this out: an upper part that stops at 28 bits can leave 24
        // for the lower one.
        if (lower > kLowerWidth)
            return 0;
    }
    // Each value is shifted by the widths that follow it in its part: 3 and 10 with widths 4 and 5
    // give 3 * 32 + 10 = 106.
    auto pack = [&](size_t from, size_t to) {
        quint32 sum = 0;
        for (size_t i = from; i < to; ++i) {
            int after = 0;
            for (size_t k = i + 1; k < to; ++k)
                after += items[k].width;
            // Only an entry of width 0, whose value is 0 anyway, can have 32 bits after it; the
            // test avoids an undefined shift.
            sum += after >= 32 ? 0u : (items[i].value << after);
        }
        return sum;
    };
    const quint32 upper = pack(0, split);
    const quint32 lower = pack(split, items.size());
    return double(upper) * kTwo20 + double(lower);
}

quint64 CProductSortKey::GetSortKey64Ordered(int* pWidth, const CPSKMask* pMask, const int* pEntries)
{
    if (!pMask || !pEntries)
        return 0;
    EnsureBuilt();
    const Halves bytes = ApplyMask(pMask);
    quint64 key = 0;
    for (const int* p = pEntries; *p != -1; ++p) {
        int w = 0;
        const quint8 v = EntryValue(bytes, *p, pMask, w);
        // Family 3 (width 8) and then type 1 (width 4) give 3 * 16 + 1 = 49. Beyond 64 bits in
        // all, the first entries are shifted out.
        key = (key << w) + v;
        // The width is added to what the caller passed in, so it has to be initialised beforehand.
        if (pWidth)
            *pWidth += w;
    }
    return key;
}

int CProductSortKey::Compare(CProductSortKey* pOther, const CPSKMask* pMask)
{
    if (!pOther || !pMask)
        return -1;
    const double mine = GetSortKey(pMask);
    const double other = pOther->GetSortKey(pMask);
    // The sign tells where the other key stands: 1 if it is greater, so 3 against 5 gives 1. This
    // is the reverse of the usual comparison functions.
    if (other > mine)
        return 1;
    if (other < mine)
        return -1;
    return 0;
}

bool CProductSortKey::IsEqual(CProductSortKey* pOther)
{
    if (!pOther)
        return false;
    const CPSKMask full;
    // Compares packed keys, not bytes: in the eight-part layout, family 1 with PN 0 and family 0
    // with PN 1 both give 8192.
    return GetSortKey(&full) == pOther->GetSortKey(&full);
}

void CProductSortKey::SetFromKeyValue(double key)
{
    if (!m_pLayout)
        SetLayout();
    double high = 0;
    double low = 0;
    // A key that is negative, not finite or 2^64 and above leaves both halves 0, which also keeps
    // the conversions to 32 bits in range.
    if (std::isfinite(key) && key >= 0 && key < kTwo32 * kTwo32) {
        high = std::trunc(key / kTwo32);
        low = key - high * kTwo32;
    }
    const quint32 h = quint32(high);
    const quint32 l = quint32(low);
    for (int i = 0; i < 8; ++i)
        m_Bytes[i] = 0;
    for (int i = 0; i < m_iLayoutCount; ++i) {
        const Descriptor& d = m_pLayout[i];
        // 76291 in the four-part layout gives back 3, 10, 2 and 1. Components that overlap in the
        // eight-part layout are read from shared bits and need not match those that made the key.
        m_Bytes[i] = quint8(((d.half ? h : l) >> d.shift) & quint32(quint16(d.mask)));
    }
}
