#include "core/classfactory.h"

#include "core/data.h"
#include "core/table.h"

#include <QHash>
#include <algorithm>

namespace {
// Records of one class mostly follow each other, so the entry found last is tried first. The
// generation tells a remembered place from one that a registration since has moved.
unsigned g_Generation = 0;
struct LastFound {
    const void* factory = nullptr;
    unsigned generation = 0;
    size_t index = 0;
};
thread_local LastFound t_Last;
} // namespace

CClassFactory& CClassFactory::Instance()
{
    static CClassFactory s;
    return s;
}

void CClassFactory::Register(const QString& className, DataFactoryFn fn)
{
    Entry e{className.left(95), fn};
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [&](const Entry& x) {
        return QString::compare(x.name, e.name, Qt::CaseSensitive) >= 0;
    });
    const size_t place = size_t(it - m_Entries.begin());
    m_Entries.insert(it, std::move(e));
    if (m_Slots.size() < 2 * m_Entries.size()) {
        RebuildLookup();
        return;
    }
    // The entries from the place on moved up by one; the new one is the first of its name.
    for (size_t& s : m_Slots)
        if (s > place)
            ++s;
    m_Slots[SlotFor(m_Entries[place].name)] = place + 1;
    ++g_Generation;
}

void CClassFactory::Unregister(const QString& className)
{
    std::erase_if(m_Entries, [&](const Entry& x) { return x.name == className.left(95); });
    RebuildLookup();
}

void CClassFactory::RebuildLookup()
{
    size_t size = 16;
    while (size < 4 * m_Entries.size()) // room to grow to twice as many before the next rebuild
        size *= 2;
    m_Slots.assign(size, 0);
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const size_t slot = SlotFor(m_Entries[i].name);
        if (m_Slots[slot] == 0) // the first of equal names stays
            m_Slots[slot] = i + 1;
    }
    ++g_Generation;
}

const DataFactoryFn* CClassFactory::FindFn(QStringView className) const
{
    if (m_Entries.empty())
        return nullptr;
    if (t_Last.factory == this && t_Last.generation == g_Generation && t_Last.index < m_Entries.size()
        && SameText(m_Entries[t_Last.index].name, className))
        return &m_Entries[t_Last.index].fn;
    const size_t held = m_Slots[SlotFor(className)];
    if (held == 0)
        return nullptr;
    t_Last = {this, g_Generation, held - 1};
    return &m_Entries[held - 1].fn;
}

size_t CClassFactory::SlotFor(QStringView name) const
{
    const size_t mask = m_Slots.size() - 1;
    size_t slot = size_t(qHash(name, 0)) & mask;
    while (m_Slots[slot] != 0 && !SameText(m_Entries[m_Slots[slot] - 1].name, name))
        slot = (slot + 1) & mask;
    return slot;
}

CData* CClassFactory::Create(QStringView className, CDataBase* pDB, const QString& ID) const
{
    const DataFactoryFn* fn = FindFn(className);
    return fn ? (*fn)(pDB, ID) : nullptr;
}

bool CClassFactory::IsRegistered(QStringView className) const { return FindFn(className) != nullptr; }

void RegisterCoreClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterClass<CData>();
    RegisterClass<CTable>();
    RegisterClass<CTableOrdered>();
}
