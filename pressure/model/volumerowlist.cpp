/*
 * Implements the row storage, running totals and stream record shared by the four volume lists.
 * Append, Replace and RemoveAt adjust the totals through Tally, which adds a row with sign 1 and
 * takes it out with sign -1. Generator lists also tally contents, while consumer lists recompute
 * theirs in GetTotalContent. The concrete lists supply the row tail, whose write and read hooks
 * must agree in field order.
 */
#include "pressure/model/volumerowlist.h"

#include "core/binstream.h"
#include "pressure/model/systemvolume.h"

namespace {
// A row's share of the total power: times its quantity where the kind has one.
template <typename TItem>
double RowPower(const TItem& row)
{
    // The test is settled at compile time: three chillers of 50000 W count 150000 W, while a row
    // type without a quantity counts its power once.
    if constexpr (requires { row.quantity; })
        return row.power * row.quantity;
    else
        return row.power;
}
} // namespace

template <typename TItem>
bool CVolumeRowList<TItem>::RemoveAt(int index)
{
    if (index == -1) {
        m_Items.clear();
        ClearTotals();
        return true;
    }
    if (!InRange(index))
        return false;
    // Tally needs the row's values, so it comes before the erase.
    Tally(m_Items[size_t(index)], -1);
    m_Items.erase(m_Items.begin() + index);
    return true;
}

template <typename TItem>
const TItem* CVolumeRowList<TItem>::GetItem(int index) const
{
    return InRange(index) ? &m_Items[size_t(index)] : nullptr;
}

template <typename TItem>
void CVolumeRowList<TItem>::Append(const Item& row)
{
    m_Items.push_back(row);
    Tally(row, 1);
}

template <typename TItem>
void CVolumeRowList<TItem>::Replace(int index, const Item& row)
{
    Item& item = m_Items[size_t(index)];
    // The old values must leave the totals before the assignment overwrites them: going from 1000
    // W to 1500 W subtracts 1000, then adds 1500. The index is not checked here, so callers must
    // pass one in range.
    Tally(item, -1);
    item = row;
    Tally(item, 1);
}

template <typename TItem>
void CVolumeRowList<TItem>::Tally(const Item& row, double sign)
{
    m_dTotalPower += sign * RowPower(row);
}

template <typename TItem>
void CVolumeRowList<TItem>::Write(CBinOStream& out) const
{
    out.WriteU8(m_Version);
    WriteTotals(out);
    out.WriteI32(qint32(m_Items.size()));
    for (const Item& item : m_Items) {
        WriteBinString(out, item.typeID);
        out.WriteDouble(item.power);
        out.WriteDouble(item.content);
        out.WriteU8(item.contentByHand ? 1 : 0);
        WriteTail(out, item);
    }
}

template <typename TItem>
bool CVolumeRowList<TItem>::Read(CBinIStream& in)
{
    quint8 version = 0;
    qint32 count = 0;
    if (!in.ReadU8(version) || version < 1 || version > m_Version)
        return false;
    if (!ReadTotals(in))
        return false;
    // The old rows survive a bad version or unreadable totals; a failure after this point leaves
    // only the rows read so far.
    m_Items.clear();
    if (!in.ReadI32(count))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        Item item;
        quint8 contentByHand = 0;
        if (!ReadBinString(in, item.typeID, kBinIDCapacity) || !in.ReadDouble(item.power) || !in.ReadDouble(item.content)
            || !in.ReadU8(contentByHand) || !ReadTail(in, item))
            return false;
        item.contentByHand = contentByHand != 0;
        // Rows go in without Tally, since the totals come from the stream through ReadTotals;
        // Append would count each row twice.
        m_Items.push_back(item);
    }
    return true;
}

template <typename TItem>
void CGeneratorRowList<TItem>::Tally(const TItem& row, double sign)
{
    CVolumeRowList<TItem>::Tally(row, sign);
    m_dTotalContent += sign * row.content;
}

template <typename TItem>
void CGeneratorRowList<TItem>::ClearTotals()
{
    CVolumeRowList<TItem>::ClearTotals();
    m_dTotalContent = 0;
}

template <typename TItem>
double CConsumerRowList<TItem>::GetTotalContent(double supplyTemp, double returnTemp)
{
    double total = m_dOtherVolume;
    for (TItem& item : this->m_Items) {
        if (!item.contentByHand) {
            // The temperatures passed in are stored in the row first, because RowContent computes
            // from the row alone; those entered by hand stay.
            if (!item.tempByHand) {
                item.supplyTemp = supplyTemp;
                item.returnTemp = returnTemp;
            }
            item.content = RowContent(item);
        }
        total += item.content;
    }
    return total;
}

template <typename TItem>
void CConsumerRowList<TItem>::ClearTotals()
{
    CVolumeRowList<TItem>::ClearTotals();
    m_dOtherVolume = 0;
}

template <typename TItem>
void CConsumerRowList<TItem>::WriteTotals(CBinOStream& out) const
{
    out.WriteDouble(this->m_dTotalPower);
    out.WriteDouble(m_dOtherVolume);
}

template <typename TItem>
bool CConsumerRowList<TItem>::ReadTotals(CBinIStream& in)
{
    return in.ReadDouble(this->m_dTotalPower) && in.ReadDouble(m_dOtherVolume);
}

// The template bodies live in this source file, so each row type needs its instantiation here, or
// its users fail to link.
template class CVolumeRowList<SHeatGeneratorRow>;
template class CVolumeRowList<SColdGeneratorRow>;
template class CVolumeRowList<SConsumerRow>;
template class CVolumeRowList<SColdConsumerRow>;
template class CGeneratorRowList<SHeatGeneratorRow>;
template class CGeneratorRowList<SColdGeneratorRow>;
template class CConsumerRowList<SConsumerRow>;
template class CConsumerRowList<SColdConsumerRow>;
