#pragma once
// From class names stored in files to the functions that construct objects of those classes.

#include <QString>
#include <QStringView>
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
    CData* Create(QStringView className, CDataBase* pDB, const QString& ID) const;
    CData* Create(const QString& className, CDataBase* pDB, const QString& ID) const
    {
        return Create(QStringView(className), pDB, ID);
    }
    bool IsRegistered(QStringView className) const;
    bool IsRegistered(const QString& className) const { return IsRegistered(QStringView(className)); }

    int GetCount() const { return int(m_Entries.size()); }
    const QString& GetName(int i) const { return m_Entries[size_t(i)].name; }

private:
    const DataFactoryFn* FindFn(QStringView className) const;
    void RebuildLookup();
    // The slot holding the first entry of the name, or the empty one where it would go.
    size_t SlotFor(QStringView name) const;

    struct Entry {
        QString name;
        DataFactoryFn fn;
    };
    std::vector<Entry> m_Entries;
    // Each name's first entry, so that a lookup hashes the name once instead of comparing it
    // along a bisection; rebuilt by every registration. Open addressing by the name's hash, so
    // that a name read as a view is looked up as it is: slot i holds an entry's index + 1, or 0.
    std::vector<size_t> m_Slots; // a power of two, at least twice the names

};

// Registers T under the name its TV_DECLARE_CLASS gives it, so the name is spelled once.
template <class T>
void RegisterClass()
{
    CClassFactory::Instance().Register(T::StaticClassName(), &T::NewObject);
}

// Registers the classes of the object store; safe to call more than once.
void RegisterCoreClasses();
