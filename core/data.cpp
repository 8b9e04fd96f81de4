#include "core/data.h"

#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/fieldtab.h"
#include "core/table.h"
#include "core/textdb.h"
#include "core/textwriter.h"

#include <algorithm>

const IDPTR _NULL_IDPTR;

int CompareID(const QString& a, const QString& b)
{
    const qsizetype na = a.size(), nb = b.size();
    for (int i = 0; i < kMaxIDLength; ++i) {
        const char16_t ca = i < na ? a[i].unicode() : 0;
        const char16_t cb = i < nb ? b[i].unicode() : 0;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
    return 0;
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
        pObj->m_Identificator.PP = PP;
        pOwner = PP;
    } else {
        CTable* pFirst = nullptr;
        if (!pObj->m_Owners.isEmpty())
            pFirst = dynamic_cast<CTable*>(DB->Get(pObj->m_Owners.first()).MP);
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
    bool deleted = IsDeleted();
    if (AppServices().IsShowDeletedValves())
        deleted = false;
    if (!IsAvailable(mode) || deleted)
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
        const int c = QString::compare(a->GetReference(key), b->GetReference(key), Qt::CaseSensitive);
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
    qint32 more = 0;
    if (!in.ReadI32(more))
        return false;
    while (more != 0) {
        QString id;
        if (version >= 3) {
            if (!ReadBinString(in, id, kBinIDCapacity))
                return false;
        } else {
            // Old records keep a fixed, zero-padded field of 16 characters.
            if (!in.ReadChars(id, 16))
                return false;
            const qsizetype nul = id.indexOf(QChar(0));
            if (nul >= 0)
                id.truncate(nul);
        }
        m_Owners.prepend(id);
        if (!in.ReadI32(more))
            return false;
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

void CData::AddOwner(const IDPTR& table)
{
    if (table.DB != GetDB())
        return;
    if (m_Owners.contains(table.ID))
        return;
    m_Owners.prepend(CutID(table.ID));
}

void CData::RemoveOwner(const IDPTR& table)
{
    if (table.DB != GetDB())
        return;
    m_Owners.removeOne(table.ID);
}

// ---------------------------------------------------------------------------------------------
// CDataIndex

bool CDataIndex::Search(const QString& id, int& pos) const
{
    if (m_Count == 0) {
        pos = 0;
        return false;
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
    int pos;
    if (!Search(id, pos))
        return _NULL_IDPTR;
    return m_pArray[pos]->m_Identificator;
}

bool CDataIndex::Reallocate(int capacity)
{
    std::unique_ptr<CData*[]> p;
    if (capacity > 0) {
        p.reset(new (std::nothrow) CData*[size_t(capacity)]);
        if (!p)
            return false;
        std::copy(m_pArray.get(), m_pArray.get() + m_Count, p.get());
    }
    m_pArray = std::move(p);
    m_Capacity = quint16(capacity);
    return true;
}

bool CDataIndex::Insert(const IDPTR& ref)
{
    if (!ref.MP)
        return false;
    if (m_Count == m_Capacity) {
        if (m_Capacity == 0xFFFF)
            return false; // 16-bit counts: the index is full
        if (!Reallocate(std::min(int(m_Capacity) + kGrowStep, 0xFFFF)))
            return false;
    }
    int pos;
    if (Search(ref.ID, pos))
        return false;
    std::copy_backward(m_pArray.get() + pos, m_pArray.get() + m_Count, m_pArray.get() + m_Count + 1);
    m_pArray[pos] = ref.MP;
    ++m_Count;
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

QString CDataIndex::GenerateUniqueID() const
{
    QString candidate = QStringLiteral("{AAAA}_GEN_ID");
    int pos;
    while (m_Count > 0 && Search(candidate, pos)) {
        int i = 4;
        for (; i >= 1; --i) {
            if (candidate[i] != u'Z') {
                candidate[i] = QChar(candidate[i].unicode() + 1);
                break;
            }
            candidate[i] = u'A';
        }
        if (i < 1)
            return QString(); // every name is in use
    }
    return candidate;
}

void CDataIndex::Clear()
{
    m_pArray.reset();
    m_Capacity = 0;
    m_Count = 0;
    m_Cursor = 0;
}

void CDataIndex::Swap(CDataIndex& other) noexcept
{
    std::swap(m_pArray, other.m_pArray);
    std::swap(m_Capacity, other.m_Capacity);
    std::swap(m_Count, other.m_Count);
    std::swap(m_Cursor, other.m_Cursor);
}

IDPTR FollowRef(const QString& ID, CDataBase* pDB)
{
    IDPTR ref;
    if (!pDB || ID.isEmpty())
        return ref;
    ref.ID = ID;
    ref.DB = pDB;
    ref.Resolve();
    return ref;
}
