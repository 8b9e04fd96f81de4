#include "core/classfactory.h"

#include "core/data.h"
#include "core/table.h"

#include <algorithm>
#include <cstring>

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

// Equal names, compared in place: the remembered entry is checked once per record read.
bool SameName(const QString& a, const QString& b)
{
    return a.size() == b.size() && std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0;
}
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
    // The entries from the place on move up by one; the new one is the first of its name.
    for (auto i = m_Lookup.begin(); i != m_Lookup.end(); ++i)
        if (i.value() >= place)
            ++i.value();
    m_Lookup.insert(e.name, place);
    m_Entries.insert(it, std::move(e));
    ++g_Generation;
}

void CClassFactory::Unregister(const QString& className)
{
    std::erase_if(m_Entries, [&](const Entry& x) { return x.name == className.left(95); });
    RebuildLookup();
}

void CClassFactory::RebuildLookup()
{
    m_Lookup.clear();
    m_Lookup.reserve(qsizetype(m_Entries.size()));
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (!m_Lookup.contains(m_Entries[i].name)) // the first of equal names stays
            m_Lookup.insert(m_Entries[i].name, i);
    ++g_Generation;
}

const DataFactoryFn* CClassFactory::FindFn(const QString& className) const
{
    if (m_Entries.empty())
        return nullptr;
    if (t_Last.factory == this && t_Last.generation == g_Generation && t_Last.index < m_Entries.size()
        && SameName(m_Entries[t_Last.index].name, className))
        return &m_Entries[t_Last.index].fn;
    const auto it = m_Lookup.constFind(className);
    if (it == m_Lookup.constEnd())
        return nullptr;
    t_Last = {this, g_Generation, it.value()};
    return &m_Entries[it.value()].fn;
}

CData* CClassFactory::Create(const QString& className, CDataBase* pDB, const QString& ID) const
{
    const DataFactoryFn* fn = FindFn(className);
    return fn ? (*fn)(pDB, ID) : nullptr;
}

bool CClassFactory::IsRegistered(const QString& className) const { return FindFn(className) != nullptr; }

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
