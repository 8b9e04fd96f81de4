#include "core/data.h"

#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/fieldtab.h"
#include "core/table.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <new>
#include <utility>
#include <cstring>

const IDPTR _NULL_IDPTR;

namespace {
// The entry after i and its text are fetched ahead of the lookup that mostly comes next (a
// run of children listed in ID order), and the object after that one too.
inline void FetchAhead(CData* const* entries, int count, int i)
{
    if (i + 1 < count)
        __builtin_prefetch(entries[i + 1]->GetID().constData());
    if (i + 2 < count)
        __builtin_prefetch(entries[i + 2]);
}
} // namespace

int CompareID(QStringView a, QStringView b)
{
    // Over the common part the code units decide; a terminator (0) ends both texts. Past it, the
    // longer text's next unit is compared with the shorter one's terminator.
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    const qsizetype na = a.size(), nb = b.size();
    const qsizetype common = std::min<qsizetype>(std::min(na, nb), kMaxIDLength);
    qsizetype i = 0;
    // Four units at a time while they agree and hold no terminator; the first differing or zero
    // unit is then found one by one below.
    for (; i + 4 <= common; i += 4) {
        quint64 x, y;
        std::memcpy(&x, pa + i, sizeof x);
        std::memcpy(&y, pb + i, sizeof y);
        if (x != y || ((x - 0x0001000100010001ull) & ~x & 0x8000800080008000ull) != 0)
            break;
    }
    for (; i < common; ++i) {
        if (pa[i] != pb[i])
            return pa[i] < pb[i] ? -1 : 1;
        if (pa[i] == 0)
            return 0;
    }
    if (common == kMaxIDLength || na == nb)
        return 0;
    const char16_t next = na > nb ? pa[common] : pb[common];
    if (next == 0)
        return 0;
    return na > nb ? 1 : -1;
}

// ---------------------------------------------------------------------------------------------
// Where objects live

// A block's count of live objects. While its arena still cuts from it, the objects cut are not
// counted in (so that cutting costs no atomic operation): the count stays at or below zero, and
// only closing the block, which adds them, or the last object of a closed block brings it to zero.
struct alignas(16) CLoadArena::Block {
    std::atomic<qint64> live;
};

namespace {
constexpr std::size_t kObjectHeader = 16; // keeps the object on malloc's alignment
constexpr std::size_t kFirstBlockBytes = 16 * 1024;
constexpr std::size_t kLastBlockBytes = 64 * 1024;
constexpr std::size_t kLargestCut = 4 * 1024; // larger objects come from the heap
thread_local CLoadArena* t_pArena = nullptr;

CLoadArena::Block*& HeaderOf(void* object)
{
    return *reinterpret_cast<CLoadArena::Block**>(static_cast<char*>(object) - kObjectHeader);
}
} // namespace

CLoadArena::CLoadArena() : m_NextSize(kFirstBlockBytes), m_pPrevious(std::exchange(t_pArena, this)) {}

CLoadArena::~CLoadArena()
{
    Close();
    t_pArena = m_pPrevious;
}

void* CLoadArena::Cut(std::size_t size)
{
    const std::size_t need = kObjectHeader + ((size + 15) & ~std::size_t(15));
    if (need > kLargestCut)
        return nullptr;
    if (std::size_t(m_pEnd - m_pNext) < need) {
        void* memory = ::operator new(m_NextSize, std::nothrow);
        if (!memory)
            return nullptr;
        Close();
        m_pBlock = new (memory) Block{{0}};
        m_pNext = static_cast<char*>(memory) + sizeof(Block);
        m_pEnd = static_cast<char*>(memory) + m_NextSize;
        m_NextSize = std::min(2 * m_NextSize, kLastBlockBytes);
    }
    char* object = m_pNext + kObjectHeader;
    m_pNext += need;
    ++m_Given;
    HeaderOf(object) = m_pBlock;
    return object;
}

void CLoadArena::Close() noexcept
{
    if (!m_pBlock)
        return;
    if (m_pBlock->live.fetch_add(m_Given, std::memory_order_acq_rel) + m_Given == 0)
        ::operator delete(m_pBlock);
    m_pBlock = nullptr;
    m_pNext = m_pEnd = nullptr;
    m_Given = 0;
}

void* CData::operator new(std::size_t size)
{
    if (t_pArena)
        if (void* p = t_pArena->Cut(size))
            return p;
    char* p = static_cast<char*>(::operator new(kObjectHeader + size)) + kObjectHeader;
    HeaderOf(p) = nullptr;
    return p;
}

void CData::operator delete(void* p, std::size_t size) noexcept
{
    if (!p)
        return;
    CLoadArena::Block* block = HeaderOf(p);
    if (!block) {
        ::operator delete(static_cast<char*>(p) - kObjectHeader);
        return;
    }
    // The place is not used again; the sanitizer build keeps a stale pointer to it an error.
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(p) - kObjectHeader, kObjectHeader + size);
    if (block->live.fetch_sub(1, std::memory_order_acq_rel) == 1)
        ::operator delete(block);
}

// ---------------------------------------------------------------------------------------------
// IDPTR

void IDPTR::SetID(const QString& id)
{
    if (id.isNull())
        return;
    Clear();
    ID = CutID(id);
}

bool IDPTR::operator!=(const IDPTR& o) const
{
    return CompareID(ID, o.ID) != 0 || MP != o.MP || DB != o.DB || PP != o.PP;
}

void IDPTR::Resolve()
{
    if ((MP && PP) || !DB)
        return;
    const IDPTR& found = DB->Get(ID);
    CData* pObj = found.MP;
    if (!pObj)
        return;
    CTable* pOwner = nullptr;
    if (PP) {
        if (pObj->m_Identificator.PP != PP) {
            pObj->m_Identificator.PP = PP;
            NoteReferencesChanged(); // an object without owners answers with this table now
        }
        pOwner = PP;
    } else {
        CTable* pFirst = nullptr;
        if (!pObj->m_Owners.isEmpty()) {
            // Mostly the owner table already set holds the object and is the first owner; a
            // table that holds it is alive and in its database, so no lookup is needed then.
            const QString& first = pObj->m_Owners.constFirst();
            CTable* pSet = pObj->m_Identificator.PP;
            if (pSet && CompareID(static_cast<const CData*>(pSet)->GetID(), first) == 0
                && static_cast<const CData*>(pSet)->GetDB() == DB && pObj->IsHeldBy(pSet))
                pFirst = pSet;
            else
                pFirst = dynamic_cast<CTable*>(DB->Get(first).MP);
        }
        if (pFirst) {
            pObj->m_Identificator.PP = pFirst;
            pOwner = pFirst;
        } else {
            pOwner = pObj->m_Identificator.PP;
        }
    }
    ID = pObj->m_Identificator.ID;
    MP = pObj;
    DB = pObj->m_Identificator.DB;
    PP = pOwner;
}

bool IDPTR::ReadID(CBinIStream& in, CDataBase* pDB)
{
    Clear();
    if (!ReadBinString(in, ID, kBinIDCapacity) || ID.isEmpty())
        return false;
    DB = pDB;
    return true;
}

bool IDPTR::ReadBin(CBinIStream& in, IDPTR& target, CDataBase* pDB)
{
    target.Clear();
    if (!ReadBinString(in, target.ID, kBinIDCapacity))
        return false;
    if (!target.ID.isEmpty())
        target.DB = pDB;
    return true;
}

bool IDPTR::ReadDbText(CBinIStream& in, int& lineCounter, CDataBase* pDB)
{
    Clear();
    const QString line = ReadDbTextLine(in, lineCounter, true);
    if (line.isEmpty())
        return false;
    ID = CutID(line);
    DB = pDB;
    Resolve();
    return MP != nullptr;
}

// ---------------------------------------------------------------------------------------------
// CData

CData::CData(CDataBase* pDB, const QString& ID)
{
    m_Identificator.ID = CutID(ID);
    m_Identificator.MP = this;
    m_Identificator.DB = pDB;
}

CData::~CData() = default;

TV_IMPLEMENT_CLASS(CData)

bool CData::IsAvailable(int) const
{
    return m_Available != 0 || (GetDB() && GetDB()->IsShowEverything());
}

bool CData::IsSelectable(int mode) const
{
    if (!IsAvailable(mode))
        return false;
    // The project's switch is read only for deleted objects, the rare case.
    if (IsDeleted() && !IsShowOldValves())
        return false;
    if (IsHidden() && !AppServices().IsHiddenProductsMode())
        return false;
    return true;
}

void CData::Copy(CData* pTarget) const
{
    if (!pTarget)
        return;
    pTarget->SetHidden(IsHidden());
    pTarget->m_bTable = m_bTable;
    pTarget->SetDeleted(IsDeleted());
    pTarget->SetAvailable(IsAvailable(0));
    pTarget->SetExistInInstrument(m_bExistInVantrix != 0);
}

QString CData::GetArtNum(bool) const { return QString(); }

int CData::Compare(const CData* pOther, int key) const
{
    if (!pOther)
        return 0;
    const CSelectedInfosBase* a = GetpSelectedInfos();
    const CSelectedInfosBase* b = pOther->GetpSelectedInfos();
    if (!a || !b)
        return 0;
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (key) {
    case 1:
    case 2: {
        const int c = QString::compare(a->GetReference(key - 1), b->GetReference(key - 1), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case 124:
        return sign(a->GetQuantity(), b->GetQuantity());
    case 126:
        return sign(a->GetPrice(), b->GetPrice());
    default:
        return 0;
    }
}

void CData::DropData(CBinOStream& out, int depth) const
{
    const QString indent(depth, QLatin1Char('\t'));
    auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    WriteDumpText(out, indent, QStringLiteral("m_Identificator.ID = %1\n").arg(GetID()));
    WriteDumpText(out, indent, QStringLiteral("m_bTable = %1\n").arg(flag(m_bTable)));
    WriteDumpText(out, indent, QStringLiteral("m_Deleted = %1\n").arg(flag(m_Deleted)));
    WriteDumpText(out, indent, QStringLiteral("m_Available = %1\n").arg(flag(m_Available)));
    WriteDumpText(out, indent, QStringLiteral("m_Hidden = %1\n").arg(flag(m_Hidden)));
    WriteDumpText(out, indent, QStringLiteral("m_usKORDEXVer = %1\n").arg(m_usKORDEXVer));
    WriteDumpText(out, indent, QStringLiteral("m_bExistInVantrix = %1\n\n").arg(flag(m_bExistInVantrix)));
}

void CData::WriteText(CBinOStream& out, const QString&) const
{
    const QString owner = GetOwnerTable() ? GetOwnerTable()->GetID() : QString();
    const QString id = m_bExistInVantrix ? GetID() + QStringLiteral("\\1") : GetID();
    out.WriteUtf16(QStringLiteral("\r\n\r\nnew:%1(%2)->%3").arg(GetClassName(), id, owner));
}

void CData::Write(CBinOStream& out) const
{
    out.WriteU16(4);
    out.WriteU8(m_Deleted);
    out.WriteU8(m_Available);
    out.WriteU8(m_Hidden);
    out.WriteU8(m_bExistInVantrix);
    out.WriteI32(m_Owners.isEmpty() ? 0 : -1);
    for (qsizetype i = 0; i < m_Owners.size(); ++i) {
        WriteBinString(out, m_Owners[i]);
        out.WriteI32(i + 1 < m_Owners.size() ? -1 : 0);
    }
}

bool CData::Read(CBinIStream& in)
{
    quint16 version = 0;
    if (!in.ReadU16(version) || version < 1 || version > 4)
        return false;
    if (version >= 2) {
        in.ReadU8(m_Deleted);
        in.ReadU8(m_Available);
        in.ReadU8(m_Hidden);
    }
    if (version >= 4)
        in.ReadU8(m_bExistInVantrix);
    m_Owners.clear();
    NoteReferencesChanged();
    qint32 more = 0;
    if (!in.ReadI32(more))
        return false;
    // The objects of one table follow each other and all name it: when a record's owners are
    // those of the record read before, that list is shared (copied on a change) instead of
    // built again. Each ID is only looked at until it differs from that list.
    static thread_local QString t_Padded; // old records' fixed fields
    static thread_local QList<QString> t_Last;
    QList<QString> built; // only once the owners differ from the last list
    qsizetype k = 0;
    bool same = true;
    while (more != 0) {
        QStringView owner;
        if (version >= 3) {
            if (!ReadBinStringView(in, owner, kBinIDCapacity))
                return false;
        } else {
            // Old records keep a fixed, zero-padded field of 16 characters.
            if (!in.ReadPaddedChars(t_Padded, 16))
                return false;
            owner = t_Padded;
        }
        // The list is kept last first, as each owner read goes before the ones read earlier.
        if (same && k < t_Last.size() && SameText(t_Last.at(t_Last.size() - 1 - k), owner)) {
            ++k;
        } else {
            if (same) {
                for (qsizetype j = 0; j < k; ++j)
                    built.append(t_Last.at(t_Last.size() - 1 - j));
                same = false;
            }
            built.append(in.Keep(owner));
        }
        if (!in.ReadI32(more))
            return false;
    }
    if (same && k == t_Last.size()) {
        if (k > 0)
            m_Owners = t_Last;
    } else {
        if (same)
            for (qsizetype j = 0; j < k; ++j)
                built.append(t_Last.at(t_Last.size() - 1 - j));
        std::reverse(built.begin(), built.end());
        m_Owners = built;
        t_Last = std::move(built);
    }
    return in.Good();
}

void CData::ApplyRedefinition(CFieldTab*, const QString&) {}

void CData::ReadText(CBinIStream&, int&) {}

void CData::ApplyFilterFlags(CFieldTab* pTab, const QString& line)
{
    if (line.isEmpty() || !pTab)
        return;
    const QString action = pTab->GetFieldAt(3, line, 0);
    if (action.isNull() || action.compare(QLatin1String("EDIT"), Qt::CaseInsensitive) != 0)
        return;
    const QString flags = pTab->GetNextField(line);
    if (flags.isNull())
        return;
    if (flags.size() > 0 && (flags[0] == u'0' || flags[0] == u'1'))
        SetAvailable(flags[0] == u'1');
    if (flags.size() > 2 && (flags[2] == u'0' || flags[2] == u'1'))
        SetHidden(flags[2] == u'1');
}

namespace {
// The place of the first owner equal to the ID, or -1.
qsizetype OwnerIndex(const QList<QString>& owners, const QString& id)
{
    for (qsizetype i = 0; i < owners.size(); ++i)
        if (SameText(owners[i], id))
            return i;
    return -1;
}
} // namespace

void CData::AddOwner(const IDPTR& table)
{
    if (table.DB != GetDB())
        return;
    if (OwnerIndex(m_Owners, table.ID) >= 0)
        return;
    m_Owners.prepend(CutID(table.ID));
    NoteReferencesChanged(); // the first owner, the table a lookup names, is another now
}

void CData::RemoveOwner(const IDPTR& table)
{
    if (table.DB != GetDB())
        return;
    const qsizetype i = OwnerIndex(m_Owners, table.ID);
    if (i >= 0) {
        m_Owners.removeAt(i);
        NoteReferencesChanged();
    }
}

bool CData::IsHeldBy(const CTable* pTable) const
{
    return pTable && (m_pFirstHolder == pTable
                      || std::find(m_MoreHolders.begin(), m_MoreHolders.end(), pTable) != m_MoreHolders.end());
}

void CData::AddFurtherHolder(CTable* pTable)
{
    if (std::find(m_MoreHolders.begin(), m_MoreHolders.end(), pTable) == m_MoreHolders.end())
        m_MoreHolders.push_back(pTable);
}

void CData::RemoveHolder(const CTable* pTable)
{
    if (!pTable)
        return;
    if (m_pFirstHolder == pTable) {
        // The next holder moves up, so that the inline place is empty only when all are.
        if (m_MoreHolders.empty()) {
            m_pFirstHolder = nullptr;
        } else {
            m_pFirstHolder = m_MoreHolders.front();
            m_MoreHolders.erase(m_MoreHolders.begin());
        }
        return;
    }
    m_MoreHolders.erase(std::remove(m_MoreHolders.begin(), m_MoreHolders.end(), pTable), m_MoreHolders.end());
}

std::vector<CTable*> CData::TakeHolders()
{
    std::vector<CTable*> all;
    if (m_pFirstHolder) {
        all.reserve(1 + m_MoreHolders.size());
        all.push_back(m_pFirstHolder);
        all.insert(all.end(), m_MoreHolders.begin(), m_MoreHolders.end());
    }
    ClearHolders();
    return all;
}

// ---------------------------------------------------------------------------------------------
// CDataIndex

bool CDataIndex::Search(QStringView id, int& pos) const
{
    if (m_Count == 0) {
        pos = 0;
        return false;
    }
    // Records of a file and objects made in ID order arrive at the end: one comparison with the
    // last entry settles them, with the position and result the bisection would give.
    const int cLast = CompareID(id, m_pArray[m_Count - 1]->GetID());
    if (cLast >= 0) {
        pos = cLast > 0 ? m_Count : m_Count - 1;
        return cLast == 0;
    }
    int lo = 0, hi = m_Count - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (CompareID(id, m_pArray[mid]->GetID()) < 0)
            hi = mid;
        else
            lo = mid;
    }
    const int cHi = CompareID(id, m_pArray[hi]->GetID());
    if (cHi > 0) {
        pos = hi + 1;
        return false;
    }
    if (cHi == 0) {
        pos = hi;
        return true;
    }
    const int cLo = CompareID(id, m_pArray[lo]->GetID());
    if (cLo <= 0) {
        pos = lo;
        return cLo == 0;
    }
    pos = hi;
    return false;
}

const IDPTR& CDataIndex::Find(const QString& id) const
{
    if (id.isEmpty())
        return _NULL_IDPTR;
    if (m_pByID) {
        CData* p = FindByID(id);
        return p ? p->m_Identificator : _NULL_IDPTR;
    }
    int pos;
    if (!Search(id, pos))
        return _NULL_IDPTR;
    return m_pArray[pos]->m_Identificator;
}

const IDPTR& CDataIndex::FindNear(const QString& id, int& near) const
{
    int place = near;
    const IDPTR& found = FindInRun(id, place);
    if (found.MP)
        near = place;
    return found;
}

namespace {
// The farthest probe of a gallop from the previous ID's place.
constexpr int kGallopSteps = 8;
} // namespace

const IDPTR& CDataIndex::FindInRun(QStringView id, int& near) const
{
    if (id.isEmpty())
        return _NULL_IDPTR;
    // IDs listed in ascending order mostly sit next to each other: the entry after the previous
    // one is tried first, and an ID between the two is absent. Past it, the last entry settles
    // an ID beyond the end (a child listed before it is loaded); otherwise the search gallops
    // a few steps (bounds 1, 2, 4, 8 entries further on) and bisects between the last two
    // bounds, so a near ID costs a few comparisons and a far one about a bisection of the
    // rest. A hint outside the index, or an ID before it, takes the plain bisection.
    int pos = -1;
    if (near >= -1 && near < m_Count) {
        const int next = near + 1;
        const int last = m_Count - 1;
        if (next == m_Count) {
            const int c = near < 0 ? 1 : CompareID(id, m_pArray[near]->GetID());
            if (c > 0)
                return _NULL_IDPTR;
            if (c == 0)
                return m_pArray[near]->m_Identificator;
        } else {
            const int cNext = CompareID(id, m_pArray[next]->GetID());
            if (cNext == 0) {
                near = next;
                FetchAhead(m_pArray.get(), m_Count, next);
                return m_pArray[next]->m_Identificator;
            }
            if (cNext < 0) {
                if (near < 0 || CompareID(id, m_pArray[near]->GetID()) > 0)
                    return _NULL_IDPTR;
            } else {
                const int cLast = next < last ? CompareID(id, m_pArray[last]->GetID()) : 1;
                if (cLast > 0) {
                    near = last;
                    return _NULL_IDPTR;
                }
                if (cLast == 0) {
                    near = last;
                    return m_pArray[last]->m_Identificator;
                }
                int lo = next; // below id
                int hi = last; // above id
                // From the start of a run there is no neighbour to gallop from; past the few
                // steps of a neighbour, bisection of the rest is the shorter way.
                for (int step = 1; near >= 0 && step <= kGallopSteps && next + step < last; step *= 2) {
                    const int c = CompareID(id, m_pArray[next + step]->GetID());
                    if (c == 0) {
                        pos = next + step;
                        break;
                    }
                    if (c < 0) {
                        hi = next + step;
                        break;
                    }
                    lo = next + step;
                }
                while (pos < 0 && hi - lo > 1) {
                    const int mid = lo + (hi - lo) / 2;
                    const int c = CompareID(id, m_pArray[mid]->GetID());
                    if (c == 0)
                        pos = mid;
                    else if (c < 0)
                        hi = mid;
                    else
                        lo = mid;
                }
                if (pos < 0) {
                    near = lo;
                    return _NULL_IDPTR;
                }
                near = pos;
                return m_pArray[pos]->m_Identificator;
            }
        }
    }
    if (!Search(id, pos)) {
        near = pos - 1;
        return _NULL_IDPTR;
    }
    near = pos;
    return m_pArray[pos]->m_Identificator;
}

bool CDataIndex::Reallocate(int capacity)
{
    // The capacity keeps its steps of 16 slots; the storage below it grows by doubling, so that
    // filling an index copies each pointer a bounded number of times. It is given back when it
    // is four times what the capacity needs.
    int storage = m_Storage;
    if (capacity > m_Storage)
        storage = std::min(std::max(capacity, 2 * m_Storage), int(kMaxCount));
    else if (capacity == 0 || (m_Storage > 4 * capacity && m_Storage > 4 * kGrowStep))
        storage = capacity == 0 ? 0 : std::min(2 * capacity, int(kMaxCount));
    if (storage != m_Storage) {
        std::unique_ptr<CData*[]> p;
        if (storage > 0) {
            p.reset(new (std::nothrow) CData*[size_t(storage)]);
            if (!p)
                return false;
            std::copy(m_pArray.get(), m_pArray.get() + m_Count, p.get());
        }
        m_pArray = std::move(p);
        m_Storage = storage;
    }
    m_Capacity = quint16(capacity);
    return true;
}

bool CDataIndex::Insert(const IDPTR& ref)
{
    return Insert(ref, -1);
}

bool CDataIndex::MakeRoom(const IDPTR& ref)
{
    if (m_Count < m_Capacity)
        return true;
    if (m_Capacity == kMaxCount) {
        qWarning("An index holds at most %d objects; \"%s\" is not added", int(kMaxCount), qPrintable(ref.ID));
        return false;
    }
    return Reallocate(std::min(int(m_Capacity) + kGrowStep, int(kMaxCount)));
}

namespace {
constexpr quint32 kFewestSlotsByID = 128;

// A hash of the units CompareID looks at: the first 23, up to a terminator, so that IDs it finds
// equal hash alike. Four units at a time, each word mixed by a multiply and a shift (the mix of
// a 64-bit multiplicative hash), the last partial word with its units alone, and the count of
// units hashed at the end.
quint32 HashID(QStringView id)
{
    constexpr quint64 kMul = 0x9E3779B97F4A7C15ull;
    const auto mix = [](quint64 h, quint64 w) {
        h = (h ^ w) * kMul;
        return h ^ (h >> 29);
    };
    const char16_t* p = id.utf16();
    const qsizetype n = std::min<qsizetype>(id.size(), kMaxIDLength);
    quint64 h = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, p + i, sizeof w);
        const quint64 zeros = (w - 0x0001000100010001ull) & ~w & 0x8000800080008000ull;
        if (zeros != 0) {
            // The lowest flagged unit is the first terminator; the units before it end the text.
            const int kept = __builtin_ctzll(zeros) / 16;
            if (kept > 0)
                h = mix(h, w & (~0ull >> (64 - 16 * kept)));
            return quint32(mix(h, quint64(i + kept)) >> 32);
        }
        h = mix(h, w);
    }
    quint64 w = 0;
    int kept = 0;
    for (; i < n && p[i] != 0; ++i, ++kept)
        w |= quint64(p[i]) << (16 * kept);
    if (kept > 0)
        h = mix(h, w);
    return quint32(mix(h, quint64(i)) >> 32);
}
} // namespace

void CDataIndex::Place(CData* p, int pos)
{
    std::copy_backward(m_pArray.get() + pos, m_pArray.get() + m_Count, m_pArray.get() + m_Count + 1);
    m_pArray[pos] = p;
    ++m_Count;
    ++m_Stamp;
    if (m_pByID)
        AddByID(p);
}

bool CDataIndex::KeepTableByID()
{
    if (m_pByID)
        return true;
    quint32 size = kFewestSlotsByID;
    while (size < 2u * m_Count)
        size *= 2;
    return RebuildByID(size);
}

bool CDataIndex::RebuildByID(quint32 size)
{
    std::unique_ptr<SByID[]> table(new (std::nothrow) SByID[size]());
    if (!table) {
        // Without memory for a larger table the index goes on without one: Find bisects.
        m_pByID.reset();
        m_ByIDMask = 0;
        return false;
    }
    std::unique_ptr<SByID[]> old = std::exchange(m_pByID, std::move(table));
    const quint32 oldSlots = old ? m_ByIDMask + 1 : 0;
    m_ByIDMask = size - 1;
    if (old) {
        // Grown: the entries move with their hashes (an object just placed is added by the caller).
        for (quint32 k = 0; k < oldSlots; ++k)
            if (old[k].p)
                PutByID(old[k].p, old[k].hash);
    } else {
        for (int i = 0; i < m_Count; ++i)
            PutByID(m_pArray[i], HashID(m_pArray[i]->GetID()));
    }
    return true;
}

void CDataIndex::PutByID(CData* p, quint32 hash)
{
    quint32 k = hash & m_ByIDMask;
    while (m_pByID[k].p)
        k = (k + 1) & m_ByIDMask;
    m_pByID[k] = {p, hash};
}

void CDataIndex::AddByID(CData* p)
{
    // The count already holds p: the table grows before it would be more than half full.
    if (2u * m_Count > m_ByIDMask + 1 && !RebuildByID(2 * (m_ByIDMask + 1)))
        return;
    PutByID(p, HashID(p->GetID()));
}

void CDataIndex::RemoveByID(const CData* p)
{
    quint32 i = HashID(p->GetID()) & m_ByIDMask;
    while (m_pByID[i].p && m_pByID[i].p != p)
        i = (i + 1) & m_ByIDMask;
    if (!m_pByID[i].p)
        return;
    // Linear probing's deletion: the entries after the hole that may not skip it move into it.
    for (quint32 j = (i + 1) & m_ByIDMask; m_pByID[j].p; j = (j + 1) & m_ByIDMask) {
        const quint32 home = m_pByID[j].hash & m_ByIDMask;
        if (((j - home) & m_ByIDMask) >= ((j - i) & m_ByIDMask)) {
            m_pByID[i] = m_pByID[j];
            i = j;
        }
    }
    m_pByID[i] = {nullptr, 0};
}

CData* CDataIndex::FindByID(QStringView id) const
{
    const quint32 hash = HashID(id);
    for (quint32 k = hash & m_ByIDMask; CData* p = m_pByID[k].p; k = (k + 1) & m_ByIDMask)
        if (m_pByID[k].hash == hash && CompareID(id, p->GetID()) == 0)
            return p;
    return nullptr;
}

bool CDataIndex::Insert(const IDPTR& ref, int hint)
{
    if (!ref.MP || !MakeRoom(ref))
        return false;
    // A position the caller's own search gave is taken once its neighbours confirm it.
    int pos = hint;
    const bool hintHolds = hint >= 0 && hint <= m_Count
        && (hint == 0 || CompareID(ref.ID, m_pArray[hint - 1]->GetID()) > 0)
        && (hint == m_Count || CompareID(ref.ID, m_pArray[hint]->GetID()) < 0);
    if (!hintHolds && Search(ref.ID, pos))
        return false;
    Place(ref.MP, pos);
    return true;
}

bool CDataIndex::InsertAtChecked(const IDPTR& ref, int pos, quint32 stamp)
{
    if (stamp != m_Stamp)
        return Insert(ref, pos);
    if (!ref.MP || !MakeRoom(ref))
        return false;
    Place(ref.MP, pos);
    return true;
}

const IDPTR& CDataIndex::Remove(const IDPTR& ref)
{
    if (kGrowStep < m_Capacity - m_Count)
        Reallocate(m_Capacity - kGrowStep);
    int pos;
    if (!Search(ref.ID, pos))
        return _NULL_IDPTR;
    CData* p = m_pArray[pos];
    std::copy(m_pArray.get() + pos + 1, m_pArray.get() + m_Count, m_pArray.get() + pos);
    --m_Count;
    ++m_Stamp;
    if (m_pByID)
        RemoveByID(p);
    const int generated = GeneratedNumber(p->GetID());
    if (generated >= 0 && generated < m_iGeneratedFree)
        m_iGeneratedFree = generated;
    return p->m_Identificator;
}

const IDPTR& CDataIndex::GetFirst()
{
    m_Cursor = 0;
    if (m_Count == 0)
        return _NULL_IDPTR;
    return m_pArray[0]->m_Identificator;
}

const IDPTR& CDataIndex::GetNext()
{
    if (m_Cursor < m_Count)
        ++m_Cursor;
    if (m_Cursor < 0 || m_Cursor >= m_Count)
        return _NULL_IDPTR;
    return m_pArray[m_Cursor]->m_Identificator;
}

namespace {
constexpr int kGeneratedDigits = 4;
constexpr int kGeneratedNames = 26 * 26 * 26 * 26; // 456,976

QString GeneratedName(int k)
{
    QString id = QStringLiteral("{AAAA}_GEN_ID");
    for (int i = kGeneratedDigits; i >= 1; --i, k /= 26)
        id[i] = QChar(u'A' + k % 26);
    return id;
}
} // namespace

int CDataIndex::GeneratedNumber(const QString& id)
{
    if (id.size() != 13 || id[0] != u'{' || id[5] != u'}' || QStringView(id).mid(6) != u"_GEN_ID")
        return -1;
    int k = 0;
    for (int i = 1; i <= kGeneratedDigits; ++i) {
        if (id[i] < u'A' || id[i] > u'Z')
            return -1;
        k = k * 26 + (id[i].unicode() - u'A');
    }
    return k;
}

QString CDataIndex::GenerateUniqueID() const
{
    // The candidates {AAAA}_GEN_ID, {AAAB}_GEN_ID, ... are counted up like a base-26 number and
    // the first absent one is taken. Every candidate below m_iGeneratedFree is known present
    // (only Remove takes one away, and it lowers the mark), so the count starts there: the
    // same first absent candidate, without probing the whole run on every call.
    int k = m_Count > 0 ? m_iGeneratedFree : 0;
    int pos;
    for (; k < kGeneratedNames; ++k) {
        const QString candidate = GeneratedName(k);
        if (m_Count == 0 || !Search(candidate, pos)) {
            m_iGeneratedFree = k;
            return candidate;
        }
    }
    m_iGeneratedFree = kGeneratedNames;
    return QString(); // every name is in use
}

void CDataIndex::Clear()
{
    m_pArray.reset();
    m_Storage = 0;
    m_Capacity = 0;
    m_Count = 0;
    m_Cursor = 0;
    m_iGeneratedFree = 0;
    ++m_Stamp;
    m_pByID.reset();
    m_ByIDMask = 0;
}

void CDataIndex::Swap(CDataIndex& other) noexcept
{
    std::swap(m_pArray, other.m_pArray);
    std::swap(m_Storage, other.m_Storage);
    std::swap(m_iGeneratedFree, other.m_iGeneratedFree);
    // Both contents change places: a Search made in either is no longer current.
    ++m_Stamp;
    ++other.m_Stamp;
    std::swap(m_Capacity, other.m_Capacity);
    std::swap(m_Count, other.m_Count);
    std::swap(m_Cursor, other.m_Cursor);
    std::swap(m_pByID, other.m_pByID);
    std::swap(m_ByIDMask, other.m_ByIDMask);
}

namespace {
// Moves whenever a lookup may answer otherwise; shared by every thread (catalogues compile on
// workers), so each thread's remembered lookups go stale together.
std::atomic<quint64> g_uReferenceEpoch{1};

// A lookup remembered: the ID text it was asked by (held, so its buffer stays the same text and
// cannot be taken by another), the database and the epoch then, and the answer. An object's
// table is its first owner when that names a table of the database (byFirstOwner); else it is the
// object's own owner table at the time asked.
struct SFollowed {
    QString id;
    const CDataBase* db = nullptr;
    quint64 epoch = 0;
    IDPTR ref;
    bool byFirstOwner = false;
};
constexpr std::size_t kFollowedSlots = 1024;

SFollowed& FollowedSlot(const QString& ID, const CDataBase* pDB)
{
    thread_local std::array<SFollowed, kFollowedSlots> remembered;
    const auto text = reinterpret_cast<quintptr>(ID.constData());
    const auto db = reinterpret_cast<quintptr>(pDB);
    return remembered[((text >> 4) ^ (text >> 14) ^ (db >> 4)) % kFollowedSlots];
}
} // namespace

void NoteReferencesChanged() { g_uReferenceEpoch.fetch_add(1, std::memory_order_relaxed); }

IDPTR FollowRef(const QString& ID, CDataBase* pDB)
{
    IDPTR ref;
    if (!pDB || ID.isEmpty())
        return ref;
    // Only a text with a buffer of its own is remembered: one shared with it is the same text.
    const bool own = ID.data_ptr().isMutable();
    const quint64 epoch = g_uReferenceEpoch.load(std::memory_order_relaxed);
    SFollowed* slot = own ? &FollowedSlot(ID, pDB) : nullptr;
    // The same buffer at the same place and length is the same text: a text sharing the
    // buffer with another may show another part of it.
    if (slot && slot->db == pDB && slot->epoch == epoch && slot->id.isSharedWith(ID)
        && slot->id.constData() == ID.constData() && slot->id.size() == ID.size()) {
        CData* pObj = slot->ref.MP;
        if (slot->byFirstOwner) {
            // As the lookup would, the object's own owner table is set to its first owner again.
            pObj->m_Identificator.PP = slot->ref.PP;
            return slot->ref;
        }
        ref = slot->ref;
        ref.PP = pObj->m_Identificator.PP;
        return ref;
    }
    ref.ID = ID;
    ref.DB = pDB;
    ref.Resolve();
    if (slot && ref.MP) {
        const bool byFirstOwner = ref.PP && ref.MP->HasOwners()
                                  && SameText(static_cast<const CData*>(ref.PP)->GetID(), ref.MP->GetOwners().constFirst());
        *slot = {ID, pDB, epoch, ref, byFirstOwner};
    }
    return ref;
}
