#pragma once
// What the four system-volume lists share: their rows, the total power, removing a row, the walk
// for GetFirst / GetNext and the stream layout (a version byte, the list's totals, a row count,
// then each row: type, power, content, entered-by-hand flag, and the kind's own fields). The
// generator lists add a running total content, the consumer lists an other volume and a total
// content computed on demand; each kind keeps only its own fields, totals and formulas.
//
// Invariant: the total power is the sum of the rows' powers, times their quantity where a row
// has one; every change of a row goes through Append or Replace, so it stays so. A row type is
// an aggregate with typeID, power, content and contentByHand first.
//
// The members are defined in volumerowlist.cpp for the four row types of systemvolume.h.

#include <QString>

#include <vector>

class CBinIStream;
class CBinOStream;

// Walks a vector of rows for GetFirst / GetNext; null past the end.
template <typename T>
class CRowCursor {
public:
    const T* First(const std::vector<T>& rows)
    {
        m_Next = 0;
        return Next(rows);
    }
    const T* Next(const std::vector<T>& rows) { return m_Next < rows.size() ? &rows[m_Next++] : nullptr; }

private:
    size_t m_Next = 0;
};

template <typename TItem>
class CVolumeRowList {
public:
    using Item = TItem;

    virtual ~CVolumeRowList() = default;

    // -1 empties the list and its totals; false for an index at or beyond the count.
    bool RemoveAt(int index);
    const Item* GetItem(int index) const;
    int GetCount() const { return int(m_Items.size()); }
    double GetTotalPower() const { return m_dTotalPower; }

    void Write(CBinOStream& out) const;
    // Versions 1 to the list's own; false for another or a short stream (the totals or the rows
    // read so far kept).
    bool Read(CBinIStream& in);

protected:
    explicit CVolumeRowList(quint8 version) : m_Version(version) {}

    // The other's totals and rows (not where its walk stands).
    void CopyRows(const CVolumeRowList& other)
    {
        m_dTotalPower = other.m_dTotalPower;
        m_Items = other.m_Items;
    }
    bool InRange(int index) const { return index >= 0 && index < GetCount(); }
    const Item* GetFirst() { return m_Cursor.First(m_Items); }
    const Item* GetNext() { return m_Cursor.Next(m_Items); }
    // Adds the row and its share of the totals.
    void Append(const Item& row);
    // The row at a valid index becomes row; the totals follow.
    void Replace(int index, const Item& row);

    // Adds (sign 1) or takes away (sign -1) a row's share of the totals.
    virtual void Tally(const Item& row, double sign);
    // Every total back to 0 (the list's rows are already gone).
    virtual void ClearTotals() { m_dTotalPower = 0; }
    virtual void WriteTotals(CBinOStream& out) const = 0;
    virtual bool ReadTotals(CBinIStream& in) = 0;
    // The row's fields after the head.
    virtual void WriteTail(CBinOStream& out, const Item& row) const = 0;
    virtual bool ReadTail(CBinIStream& in, Item& row) const = 0;

    double m_dTotalPower = 0;
    std::vector<Item> m_Items;

private:
    quint8 m_Version;
    CRowCursor<Item> m_Cursor;
};

// Generators: the total content is kept as the sum of the rows' contents.
template <typename TItem>
class CGeneratorRowList : public CVolumeRowList<TItem> {
public:
    double GetTotalContent() const { return m_dTotalContent; }

protected:
    using CVolumeRowList<TItem>::CVolumeRowList;

    void CopyRows(const CGeneratorRowList& other)
    {
        CVolumeRowList<TItem>::CopyRows(other);
        m_dTotalContent = other.m_dTotalContent;
    }
    void Tally(const TItem& row, double sign) override;
    void ClearTotals() override;

    double m_dTotalContent = 0;
};

// Consumers: an other volume, and the total content computed from the rows on demand.
template <typename TItem>
class CConsumerRowList : public CVolumeRowList<TItem> {
public:
    using CVolumeRowList<TItem>::GetFirst;
    using CVolumeRowList<TItem>::GetNext;
    double GetOtherVolume() const { return m_dOtherVolume; }
    void SetOtherVolume(double v) { m_dOtherVolume = v; }
    // Rows not entered by hand take the temperatures (unless theirs were) and their content is
    // recomputed; the other volume plus every row's content.
    double GetTotalContent(double supplyTemp, double returnTemp);

protected:
    using CVolumeRowList<TItem>::CVolumeRowList;

    void CopyRows(const CConsumerRowList& other)
    {
        CVolumeRowList<TItem>::CopyRows(other);
        m_dOtherVolume = other.m_dOtherVolume;
    }
    // The row's content from its type, power and temperatures, m3.
    virtual double RowContent(const TItem& row) const = 0;
    void ClearTotals() override;
    void WriteTotals(CBinOStream& out) const override;
    bool ReadTotals(CBinIStream& in) override;

    double m_dOtherVolume = 0;
};
