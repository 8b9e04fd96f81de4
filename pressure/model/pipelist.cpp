/*
 * Keeps a list of pipes with a running total of their water volume. Each content is computed from
 * the pipe database when a pipe is added or updated and then stored, so later database changes do
 * not reach existing rows. The methods that change pipes adjust the total in the same step, while
 * copying and reading take it over as it stands. GetFirst and GetNext share one position within
 * the list.
 */
#include "pressure/model/pipelist.h"

#include "catalogue/pipe.h"
#include "core/binstream.h"
#include "core/database.h"

#include <numbers>

// Looked up on every call and not kept, so a list without its own database follows the current
// user database.
CDataBase* CPipeList::PipeDB() const { return m_pPipeDB ? m_pPipeDB : GetUserPipeDatabase(); }

void CPipeList::CopyFrom(const CPipeList* pOther)
{
    if (!pOther)
        return;
    m_Items = pOther->m_Items;
    m_dTotalVolume = pOther->m_dTotalVolume;
}

bool CPipeList::AddPipe(const QString& seriesID, const QString& pipeID, double length)
{
    if (seriesID.isEmpty() || pipeID.isEmpty() || length < 0)
        return false;
    m_Items.push_back(Item{seriesID, pipeID, length, ComputeContent(pipeID, length)});
    m_dTotalVolume += m_Items.back().content;
    return true;
}

bool CPipeList::UpdatePipe(int index, const QString& seriesID, const QString& pipeID, double length)
{
    if (index < 0 || index >= GetCount())
        return false;
    Item& item = m_Items[size_t(index)];
    // The old content must leave the total before the row is overwritten, since it is stored
    // nowhere else.
    m_dTotalVolume -= item.content;
    item = Item{seriesID, pipeID, length, ComputeContent(pipeID, length)};
    m_dTotalVolume += item.content;
    return true;
}

bool CPipeList::RemoveAt(int index)
{
    if (index == -1) {
        m_Items.clear();
        // Set outright, because subtracting the contents one by one could leave a rounding
        // remainder.
        m_dTotalVolume = 0;
        return true;
    }
    if (index < 0 || index >= GetCount())
        return false;
    // Has to precede the erase, which destroys the content. Later pipes move down one index, so a
    // walk with GetNext should be restarted afterwards.
    m_dTotalVolume -= m_Items[size_t(index)].content;
    m_Items.erase(m_Items.begin() + index);
    return true;
}

const CPipeList::Item* CPipeList::GetItem(int index) const
{
    // The pointer refers into the vector and is valid only until pipes are added, removed, copied
    // or read.
    return index >= 0 && index < GetCount() ? &m_Items[size_t(index)] : nullptr;
}

const CPipeList::Item* CPipeList::GetFirst()
{
    m_Next = 0;
    return GetNext();
}

// A second walk started inside a first one moves the same position, so walks cannot be nested.
const CPipeList::Item* CPipeList::GetNext() { return m_Next < m_Items.size() ? &m_Items[m_Next++] : nullptr; }

double CPipeList::GetContent(const QString& pipeID, double length) const
{
    return length > 0 ? ComputeContent(pipeID, length) : -1.0;
}

double CPipeList::ComputeContent(const QString& pipeID, double length) const
{
    CDataBase* db = PipeDB();
    // The cast also turns away entries that exist under this ID but are not pipes.
    const auto* pipe = db && !pipeID.isEmpty() ? dynamic_cast<const CDB_Pipe*>(db->Get(pipeID).MP) : nullptr;
    if (!pipe)
        return 0.0;
    // An inner diameter of 0.02 m over 10 m gives 0.0004 x 0.25 x pi x 10 = 0.00314 m3.
    return pipe->GetDi() * pipe->GetDi() * 0.25 * std::numbers::pi * length;
}

bool CPipeList::ArePipesKnown() const
{
    CDataBase* db = PipeDB();
    for (const Item& item : m_Items)
        if (!db || !db->Get(item.seriesID).MP || !db->Get(item.pipeID).MP)
            return false;
    return true;
}

void CPipeList::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    out.WriteDouble(m_dTotalVolume);
    out.WriteI32(qint32(m_Items.size()));
    for (const Item& item : m_Items) {
        WriteBinString(out, item.seriesID);
        WriteBinString(out, item.pipeID);
        out.WriteDouble(item.length);
        out.WriteDouble(item.content);
    }
}

bool CPipeList::Read(CBinIStream& in)
{
    quint8 version = 0;
    qint32 count = 0;
    // A wrong version is rejected before anything in the list changes.
    if (!in.ReadU8(version) || version != kVersion || !in.ReadDouble(m_dTotalVolume))
        return false;
    m_Items.clear();
    if (!in.ReadI32(count))
        return false;
    // Contents come from the stream and are not recomputed, so a list can be read without its
    // pipes being in the database.
    for (qint32 i = 0; i < count; ++i) {
        Item item;
        if (!ReadBinCString(in, item.seriesID) || !ReadBinCString(in, item.pipeID) || !in.ReadDouble(item.length)
            || !in.ReadDouble(item.content))
            return false;
        m_Items.push_back(item);
    }
    return true;
}
