#include "core/classfactory.h"

#include "core/data.h"
#include "core/table.h"

#include <algorithm>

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
}

void CClassFactory::Unregister(const QString& className)
{
    std::erase_if(m_Entries, [&](const Entry& x) { return x.name == className.left(95); });
}

const DataFactoryFn* CClassFactory::FindFn(const QString& className) const
{
    if (m_Entries.empty())
        return nullptr;
    int lo = 0, hi = int(m_Entries.size()) - 1;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (QString::compare(m_Entries[size_t(mid)].name, className, Qt::CaseSensitive) < 0)
            lo = mid;
        else
            hi = mid;
    }
    if (m_Entries[size_t(lo)].name == className)
        return &m_Entries[size_t(lo)].fn;
    if (m_Entries[size_t(hi)].name == className)
        return &m_Entries[size_t(hi)].fn;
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
