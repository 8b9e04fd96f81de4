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
    m_Entries.insert(it, std::move(e));
    ++g_Generation;
}

void CClassFactory::Unregister(const QString& className)
{
    std::erase_if(m_Entries, [&](const Entry& x) { return x.name == className.left(95); });
    ++g_Generation;
}

const DataFactoryFn* CClassFactory::FindFn(const QString& className) const
{
    if (m_Entries.empty())
        return nullptr;
    if (t_Last.factory == this && t_Last.generation == g_Generation && t_Last.index < m_Entries.size()
        && SameName(m_Entries[t_Last.index].name, className))
        return &m_Entries[t_Last.index].fn;
    const auto found = [&](size_t i) {
        t_Last = {this, g_Generation, i};
        return &m_Entries[i].fn;
    };
    int lo = 0, hi = int(m_Entries.size()) - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (QString::compare(m_Entries[size_t(mid)].name, className, Qt::CaseSensitive) < 0)
            lo = mid;
        else
            hi = mid;
    }
    if (m_Entries[size_t(lo)].name == className)
        return found(size_t(lo));
    if (m_Entries[size_t(hi)].name == className)
        return found(size_t(hi));
    return nullptr;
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
