#pragma once
// From class names stored in files to the functions that construct objects of those classes.

#include <QHash>
#include <QString>
#include <vector>

class CData;
class CDataBase;

using DataFactoryFn = CData* (*)(CDataBase* pDB, const QString& ID);

class CClassFactory {
public:
    static CClassFactory& Instance();

    // Places the entry before the first one whose name sorts at or after it (names cut at 95).
    void Register(const QString& className, DataFactoryFn fn);
    // Removes every entry of exactly that name (stand-ins of classes another library brings).
    void Unregister(const QString& className);
    // The object made by the entry of exactly that name, or null.
    CData* Create(const QString& className, CDataBase* pDB, const QString& ID) const;
    bool IsRegistered(const QString& className) const;

    int GetCount() const { return int(m_Entries.size()); }
    const QString& GetName(int i) const { return m_Entries[size_t(i)].name; }

private:
    const DataFactoryFn* FindFn(const QString& className) const;
    void RebuildLookup();

    struct Entry {
        QString name;
        DataFactoryFn fn;
    };
    std::vector<Entry> m_Entries;
    // Each name's first entry, so that a lookup hashes the name once instead of comparing it
    // along a bisection; rebuilt by every registration.
    QHash<QString, size_t> m_Lookup;
};

// Registers T under the name its TV_DECLARE_CLASS gives it, so the name is spelled once.
template <class T>
void RegisterClass()
{
    CClassFactory::Instance().Register(T::StaticClassName(), &T::NewObject);
}

// Registers the classes of the object store; safe to call more than once.
void RegisterCoreClasses();
