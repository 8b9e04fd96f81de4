#pragma once
// The currency table entries, the price list of the catalogue ("PRICE_LIST") and the text-to-text
// map objects (the local article numbers "LOCALARTNUM" live in one).

#include "core/data.h"

#include <QString>
#include <map>
#include <utility>

// An ordered map with unique keys. Texts compare code unit by code unit as unsigned 16-bit
// values, which is how QString orders them.
template <class K, class V>
class CTemplateMap {
public:
    using Map = std::map<K, V>;
    using const_iterator = typename Map::const_iterator;

    CTemplateMap() = default;
    CTemplateMap(const CTemplateMap&) = default;
    CTemplateMap& operator=(const CTemplateMap&) = default;
    virtual ~CTemplateMap() = default;

    // Inserts, or replaces the value of an existing key.
    void SetAt(const K& key, const V& value) { m_Map.insert_or_assign(key, value); }
    // The same, for keys that mostly arrive in order (a map read back): a key after every key
    // held costs one comparison, any other is placed as SetAt places it.
    template <class Value>
    void SetAtEnd(K&& key, Value&& value)
    {
        m_Map.insert_or_assign(m_Map.end(), std::move(key), std::forward<Value>(value));
    }
    // Copies the value out when the key exists; the target is left alone otherwise.
    bool Lookup(const K& key, V& value) const
    {
        const auto it = m_Map.find(key);
        if (it == m_Map.end())
            return false;
        value = it->second;
        return true;
    }
    bool Exists(const K& key) const { return m_Map.find(key) != m_Map.end(); }
    int GetCount() const { return int(m_Map.size()); }
    bool IsEmpty() const { return m_Map.empty(); }
    void RemoveAll() { m_Map.clear(); }
    void Swap(CTemplateMap& other) noexcept { m_Map.swap(other.m_Map); }

    const_iterator begin() const { return m_Map.begin(); }
    const_iterator end() const { return m_Map.end(); }

private:
    Map m_Map;
};

using CStrStrMap = CTemplateMap<QString, QString>;

// One entry of the currency table "CURRENCY_TAB"; a project names its currency by the entry's ID.
class CDB_Currency : public CData {
    TV_DECLARE_CLASS(CDB_Currency)
public:
    CDB_Currency(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    const QString& GetDisplayText() const { return m_DisplayText; }
    const QString& GetSecondText() const { return m_SecondText; }
    // The name through the catalogue text table; the stored key when it has no translation.
    QString GetName() const;
    const QString& GetRawName() const { return m_Name; }
    int GetNumber() const { return m_iNumber; }

private:
    QString m_DisplayText;
    QString m_SecondText;
    QString m_Name;
    qint32 m_iNumber = 0;
};

// The price of each article number, keyed by the number's letters and digits alone.
class CDB_PriceList : public CData {
    TV_DECLARE_CLASS(CDB_PriceList)
public:
    CDB_PriceList(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

    void WriteText(CBinOStream& out, const QString& indent) const override;
    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;
    void ReadText(CBinIStream& in, int& lineCounter) override;

    // Trims, then keeps only letters and digits: "12 345-67" becomes "1234567".
    static void NormalizeArtNum(QString& artNum);
    // The price stored under the normalised number; 0 when there is none.
    double GetPrice(const QString& artNum) const;
    int GetCount() const { return m_Prices.GetCount(); }
    const CTemplateMap<QString, double>& GetPrices() const { return m_Prices; }

private:
    CTemplateMap<QString, double> m_Prices;
};

// A map from text to text, created and filled by the program (it has no text body).
class CDB_MapStrStr : public CData {
    TV_DECLARE_CLASS(CDB_MapStrStr)
public:
    CDB_MapStrStr(CDataBase* pDB, const QString& ID) : CData(pDB, ID) {}

    void Write(CBinOStream& out) const override;
    bool Read(CBinIStream& in) override;

    void SetValue(const QString& key, const QString& value) { m_Map.SetAt(key, value); }
    // Empty when the key is absent.
    QString GetValue(const QString& key) const;
    const CStrStrMap& GetMap() const { return m_Map; }

private:
    CStrStrMap m_Map;
};
