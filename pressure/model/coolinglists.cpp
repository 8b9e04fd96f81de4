#include "pressure/model/systemvolume.h"

#include "core/binstream.h"
#include "pressure/model/pmtechparams.h"

#include <cmath>

namespace {
// Log-mean temperature difference of a coil between its two end differences, K.
double LogMeanDifference(double x0, double x1) { return (x0 - x1) / std::log(x0 / x1); }
} // namespace

// ---- Chillers

void CColdGeneratorList::CopyFrom(const CColdGeneratorList* pOther)
{
    if (!pOther)
        return;
    m_dTotalPower = pOther->m_dTotalPower;
    m_dTotalContent = pOther->m_dTotalContent;
    m_dDesignOutdoorTemp = pOther->m_dDesignOutdoorTemp;
    m_Items = pOther->m_Items;
}

bool CColdGeneratorList::AddGenerator(const QString& typeID, double power, double content, double supplyTemp)
{
    if (power < 0)
        return false;
    Item item{typeID, power, content, content != -1.0, supplyTemp, supplyTemp != -1.0, 1};
    if (!item.contentByHand)
        item.content = ComputeContent(typeID, power, supplyTemp, m_dDesignOutdoorTemp);
    m_Items.push_back(item);
    m_dTotalPower += power;
    m_dTotalContent += item.content;
    return true;
}

bool CColdGeneratorList::UpdateItem(int index, const QString& typeID, double power, double content,
                                    double supplyTemp, bool supplyTempByHand, int quantity)
{
    if (index < 0 || index >= GetCount())
        return false;
    Item& item = m_Items[size_t(index)];
    m_dTotalPower -= item.power * item.quantity;
    m_dTotalContent -= item.content;
    item = Item{typeID, power, content, content != -1.0, supplyTemp, supplyTempByHand, quantity};
    if (!item.contentByHand)
        item.content = ComputeContent(typeID, power, supplyTemp, m_dDesignOutdoorTemp) * quantity;
    m_dTotalPower += item.power * item.quantity;
    m_dTotalContent += item.content;
    return true;
}

bool CColdGeneratorList::RemoveAt(int index)
{
    if (index == -1) {
        m_Items.clear();
        m_dTotalPower = m_dTotalContent = m_dDesignOutdoorTemp = 0;
        return true;
    }
    if (index < 0 || index >= GetCount())
        return false;
    m_dTotalPower -= m_Items[size_t(index)].power * m_Items[size_t(index)].quantity;
    m_dTotalContent -= m_Items[size_t(index)].content;
    m_Items.erase(m_Items.begin() + index);
    return true;
}

const CColdGeneratorList::Item* CColdGeneratorList::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? &m_Items[size_t(index)] : nullptr;
}

double CColdGeneratorList::ComputeContent(const QString& typeID, double power, double supplyTemp, double outdoorTemp)
{
    if (power == 0)
        return 0.0;
    double c = power / 1000.0 / ((1.4621 - 0.0136 * outdoorTemp) * (0.0293 * supplyTemp + 0.7951));
    if (typeID == QLatin1String("PM_CG_CHILLER_PHE"))
        c *= 0.1068;
    else if (typeID == QLatin1String("PM_CG_CHILLER_TUBE"))
        c = c * 0.3 + 50.0;
    else
        return 0.0;
    return std::isfinite(c) ? c / 1000.0 : 0.0;
}

void CColdGeneratorList::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    out.WriteDouble(m_dTotalPower);
    out.WriteDouble(m_dTotalContent);
    out.WriteDouble(m_dDesignOutdoorTemp);
    out.WriteI32(qint32(m_Items.size()));
    for (const Item& item : m_Items) {
        WriteBinString(out, item.typeID);
        out.WriteDouble(item.power);
        out.WriteDouble(item.content);
        out.WriteU8(item.contentByHand ? 1 : 0);
        out.WriteDouble(item.supplyTemp);
        out.WriteU8(item.supplyTempByHand ? 1 : 0);
        out.WriteI32(item.quantity);
    }
}

bool CColdGeneratorList::Read(CBinIStream& in)
{
    quint8 version = 0;
    qint32 count = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    if (!in.ReadDouble(m_dTotalPower) || !in.ReadDouble(m_dTotalContent) || !in.ReadDouble(m_dDesignOutdoorTemp))
        return false;
    m_Items.clear();
    if (!in.ReadI32(count))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        Item item;
        quint8 contentByHand = 0, supplyByHand = 0;
        if (!ReadBinString(in, item.typeID, kBinIDCapacity) || !in.ReadDouble(item.power) || !in.ReadDouble(item.content)
            || !in.ReadU8(contentByHand) || !in.ReadDouble(item.supplyTemp) || !in.ReadU8(supplyByHand)
            || !in.ReadI32(item.quantity))
            return false;
        item.contentByHand = contentByHand != 0;
        item.supplyTempByHand = supplyByHand != 0;
        m_Items.push_back(item);
    }
    return true;
}

// ---- Cooling consumers

void CColdConsumersList::CopyFrom(const CColdConsumersList* pOther)
{
    if (!pOther)
        return;
    m_dTotalPower = pOther->m_dTotalPower;
    m_dOtherVolume = pOther->m_dOtherVolume;
    m_Items = pOther->m_Items;
}

bool CColdConsumersList::AddConsumer(const QString& typeID, double power, double content, double supplyTemp,
                                     double returnTemp, bool tempByHand, double roomTemp, double airInletTemp,
                                     int quantity, double surface)
{
    if (power < 0)
        return false;
    Item item{typeID, power, content, content != -1.0, supplyTemp, returnTemp, tempByHand, roomTemp, airInletTemp,
              quantity, surface};
    if (!item.contentByHand)
        item.content = ComputeContent(item);
    m_Items.push_back(item);
    m_dTotalPower += power * quantity;
    return true;
}

bool CColdConsumersList::UpdateItem(int index, const QString& typeID, double power, double content,
                                    double supplyTemp, double returnTemp, bool tempByHand, double roomTemp,
                                    double airInletTemp, int quantity, double surface)
{
    if (index < 0 || index >= GetCount())
        return false;
    Item& item = m_Items[size_t(index)];
    m_dTotalPower -= item.power * item.quantity;
    const bool surfaceCooling = typeID == QLatin1String("PM_C_SURFACECOOLING");
    item.typeID = typeID;
    item.power = power;
    item.content = content;
    item.contentByHand = content != -1.0;
    item.supplyTemp = supplyTemp;
    item.returnTemp = returnTemp;
    item.tempByHand = tempByHand;
    item.quantity = quantity;
    if (surfaceCooling) {
        item.surface = surface;
    } else {
        item.roomTemp = roomTemp;
        item.airInletTemp = airInletTemp;
    }
    if (!item.contentByHand)
        item.content = ComputeContent(item);
    m_dTotalPower += item.power * item.quantity;
    return true;
}

bool CColdConsumersList::RemoveAt(int index)
{
    if (index == -1) {
        m_Items.clear();
        m_dTotalPower = m_dOtherVolume = 0;
        return true;
    }
    if (index < 0 || index >= GetCount())
        return false;
    m_dTotalPower -= m_Items[size_t(index)].power * m_Items[size_t(index)].quantity;
    m_Items.erase(m_Items.begin() + index);
    return true;
}

const CColdConsumersList::Item* CColdConsumersList::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? &m_Items[size_t(index)] : nullptr;
}

double CColdConsumersList::GetTotalContent(double supplyTemp, double returnTemp)
{
    double total = m_dOtherVolume;
    for (Item& item : m_Items) {
        if (!item.contentByHand) {
            if (!item.tempByHand) {
                item.supplyTemp = supplyTemp;
                item.returnTemp = returnTemp;
            }
            item.content = ComputeContent(item);
        }
        total += item.content;
    }
    return total;
}

double CColdConsumersList::ComputeContent(const Item& row)
{
    const bool surfaceCooling = row.typeID == QLatin1String("PM_C_SURFACECOOLING");
    if (row.power <= 0 && !surfaceCooling)
        return 0.0;
    const double P = row.power, ts = row.supplyTemp, tr = row.returnTemp;
    const double k1 = 5.0488 * std::pow(PMTechValue(CDS_TechnicalParameter::ePipeTargDp), -0.35);
    double content = 0;
    if (row.typeID == QLatin1String("PM_C_FANCOIL")) {
        const double L = LogMeanDifference(row.roomTemp - 1.0 - ts, row.roomTemp - tr);
        const double device = 0.55 * P / (L / 13.9042) + 150.0;
        content = P * 17.0 * k1 * 2.8349 * std::pow(tr - ts, -0.643) + device;
    } else if (row.typeID == QLatin1String("PM_C_AIRHANDLERUNIT")) {
        const double L = LogMeanDifference(row.roomTemp - tr, row.airInletTemp - ts);
        const double device = 0.345 * P / (L / 19.8491) + 418.4;
        content = P * 7.8 * k1 * 2.8349 * std::pow(tr - ts, -0.643) + device;
    } else if (surfaceCooling) {
        content = row.surface * 1000.0 + P * 26.0 * k1 * 2.1006 * std::pow(tr - ts, -0.672);
    } else {
        return 0.0;
    }
    content *= row.quantity;
    return std::isfinite(content) ? content / 1e6 : 0.0;
}

double CColdConsumersList::GetContent(const Item& row) { return row.power > 0 ? ComputeContent(row) : -1.0; }

void CColdConsumersList::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    out.WriteDouble(m_dTotalPower);
    out.WriteDouble(m_dOtherVolume);
    out.WriteI32(qint32(m_Items.size()));
    for (const Item& item : m_Items) {
        WriteBinString(out, item.typeID);
        out.WriteDouble(item.power);
        out.WriteDouble(item.content);
        out.WriteU8(item.contentByHand ? 1 : 0);
        out.WriteDouble(item.supplyTemp);
        out.WriteDouble(item.returnTemp);
        out.WriteU8(item.tempByHand ? 1 : 0);
        out.WriteDouble(item.roomTemp);
        out.WriteDouble(item.airInletTemp);
        out.WriteI32(item.quantity);
        out.WriteDouble(item.surface);
    }
}

bool CColdConsumersList::Read(CBinIStream& in)
{
    quint8 version = 0;
    qint32 count = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    if (!in.ReadDouble(m_dTotalPower) || !in.ReadDouble(m_dOtherVolume))
        return false;
    m_Items.clear();
    if (!in.ReadI32(count))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        Item item;
        quint8 contentByHand = 0, tempByHand = 0;
        if (!ReadBinString(in, item.typeID, kBinIDCapacity) || !in.ReadDouble(item.power) || !in.ReadDouble(item.content)
            || !in.ReadU8(contentByHand) || !in.ReadDouble(item.supplyTemp) || !in.ReadDouble(item.returnTemp)
            || !in.ReadU8(tempByHand) || !in.ReadDouble(item.roomTemp) || !in.ReadDouble(item.airInletTemp)
            || !in.ReadI32(item.quantity) || !in.ReadDouble(item.surface))
            return false;
        item.contentByHand = contentByHand != 0;
        item.tempByHand = tempByHand != 0;
        m_Items.push_back(item);
    }
    return true;
}
