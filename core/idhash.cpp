#include "core/idhash.h"

#include "core/database.h"

namespace {

thread_local CScopedIDHash* t_pInnermost = nullptr;

// The part of an ID that the index compares: up to the first zero unit, at most 23 units
// (CompareID takes two IDs equal exactly when these parts are), and its hash (FNV-1a over the
// code units: IDs are short, and this costs a few instructions a unit).
QStringView ComparedPart(QStringView id, quint64& hash)
{
    const qsizetype n = std::min<qsizetype>(id.size(), kMaxIDLength);
    const QChar* p = id.data();
    quint64 h = 1469598103934665603ull;
    qsizetype i = 0;
    for (; i < n && p[i].unicode() != 0; ++i) {
        h ^= p[i].unicode();
        h *= 1099511628211ull;
    }
    hash = h ^ (h >> 29);
    return id.first(i);
}

} // namespace

CIDHash::CIDHash(const CDataBase& db) : m_DB(db), m_Stamp(db.GetIndex().GetStamp())
{
    const CDataIndex& index = db.GetIndex();
    size_t size = 16;
    while (size < 2 * size_t(index.GetCount()))
        size *= 2;
    m_Slots.assign(size, Slot());
    m_Mask = size - 1;
    for (int i = 0; i < index.GetCount(); ++i) {
        CData* p = index.At(i);
        quint64 hash;
        ComparedPart(p->GetID(), hash);
        size_t slot = size_t(hash) & m_Mask;
        while (m_Slots[slot].object)
            slot = (slot + 1) & m_Mask;
        m_Slots[slot] = {hash, p};
    }
}

const IDPTR& CIDHash::Get(const QString& ID) const
{
    if (m_DB.GetIndex().GetStamp() != m_Stamp)
        return m_DB.Get(ID);
    if (ID.isEmpty())
        return _NULL_IDPTR;
    quint64 hash;
    const QStringView part = ComparedPart(ID, hash);
    for (size_t slot = size_t(hash) & m_Mask; m_Slots[slot].object; slot = (slot + 1) & m_Mask) {
        const Slot& s = m_Slots[slot];
        if (s.hash == hash && CompareID(s.object->GetID(), part) == 0)
            return s.object->GetIDPtr();
    }
    return _NULL_IDPTR;
}

CScopedIDHash::CScopedIDHash(const CDataBase& db) : m_Hash(db), m_pOuter(t_pInnermost) { t_pInnermost = this; }

CScopedIDHash::~CScopedIDHash() { t_pInnermost = m_pOuter; }

const IDPTR& LookUpID(const CDataBase* pDB, const QString& ID)
{
    if (!pDB)
        return _NULL_IDPTR;
    for (const CScopedIDHash* s = t_pInnermost; s; s = s->m_pOuter)
        if (&s->m_Hash.DB() == pDB)
            return s->m_Hash.Get(ID);
    return pDB->Get(ID);
}
