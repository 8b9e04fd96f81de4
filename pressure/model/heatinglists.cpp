#include "pressure/model/systemvolume.h"

#include "core/binstream.h"

#include <cmath>

// ---- Heat generators

void CHeatGeneratorList::CopyFrom(const CHeatGeneratorList* pOther)
{
    if (!pOther)
        return;
    m_dTotalPower = pOther->m_dTotalPower;
    m_dTotalContent = pOther->m_dTotalContent;
    m_bIndividualProtection = pOther->m_bIndividualProtection;
    m_Items = pOther->m_Items;
}

CHeatGeneratorList::Item CHeatGeneratorList::Make(const QString& typeID, double power, double content) const
{
    Item item{typeID, power, content, content != -1.0};
    if (!item.contentByHand)
        item.content = ComputeContent(typeID, power);
    return item;
}

bool CHeatGeneratorList::AddGenerator(const QString& typeID, double power, double content)
{
    if (power < 0)
        return false;
    m_Items.push_back(Make(typeID, power, content));
    m_dTotalPower += power;
    m_dTotalContent += m_Items.back().content;
    return true;
}

bool CHeatGeneratorList::UpdateItem(int index, const QString& typeID, double power, double content)
{
    if (index < 0 || index >= GetCount())
        return false;
    Item& item = m_Items[size_t(index)];
    m_dTotalPower -= item.power;
    m_dTotalContent -= item.content;
    item = Make(typeID, power, content);
    m_dTotalPower += item.power;
    m_dTotalContent += item.content;
    return true;
}

bool CHeatGeneratorList::RemoveAt(int index)
{
    if (index == -1 || m_Items.empty()) {
        m_Items.clear();
        m_dTotalPower = m_dTotalContent = 0;
        m_bIndividualProtection = false;
        return index == -1;
    }
    if (index < 0 || index >= GetCount())
        return false;
    m_dTotalPower -= m_Items[size_t(index)].power;
    m_dTotalContent -= m_Items[size_t(index)].content;
    m_Items.erase(m_Items.begin() + index);
    return true;
}

const CHeatGeneratorList::Item* CHeatGeneratorList::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? &m_Items[size_t(index)] : nullptr;
}

double CHeatGeneratorList::ComputeContent(const QString& typeID, double power)
{
    // Water content per kW of the generator kinds, litres.
    static const struct {
        const char* type;
        double litresPerKW;
    } kinds[] = {{"PM_HG_STEELBOILER", 2.5}, {"PM_HG_CASTIRBOILER", 1.5}, {"PM_HG_BOILER", 0.2},
                 {"PM_HG_HEATEXCHANGER", 0.6}, {"PM_HG_CHP", 0.6},         {"PM_HG_HEATPUMP", 0.6}};
    for (const auto& k : kinds)
        if (typeID == QLatin1String(k.type))
            return power * k.litresPerKW / 1e6;
    return 0.0;
}

double CHeatGeneratorList::GetContent(const QString& typeID, double power)
{
    return power > 0 ? ComputeContent(typeID, power) : -1.0;
}

void CHeatGeneratorList::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    out.WriteDouble(m_dTotalPower);
    out.WriteDouble(m_dTotalContent);
    out.WriteU8(m_bIndividualProtection ? 1 : 0);
    out.WriteI32(qint32(m_Items.size()));
    for (const Item& item : m_Items) {
        WriteBinString(out, item.typeID);
        out.WriteDouble(item.power);
        out.WriteDouble(item.content);
        out.WriteU8(item.contentByHand ? 1 : 0);
    }
}

bool CHeatGeneratorList::Read(CBinIStream& in)
{
    quint8 version = 0, protection = 0;
    qint32 count = 0;
    if (!in.ReadU8(version) || version != kVersion)
        return false;
    if (!in.ReadDouble(m_dTotalPower) || !in.ReadDouble(m_dTotalContent) || !in.ReadU8(protection))
        return false;
    m_bIndividualProtection = protection != 0;
    m_Items.clear();
    if (!in.ReadI32(count))
        return false;
    for (qint32 i = 0; i < count; ++i) {
        Item item;
        quint8 byHand = 0;
        if (!ReadBinString(in, item.typeID, kBinIDCapacity) || !in.ReadDouble(item.power) || !in.ReadDouble(item.content)
            || !in.ReadU8(byHand))
            return false;
        item.contentByHand = byHand != 0;
        m_Items.push_back(item);
    }
    return true;
}

// ---- Heating consumers

void CConsumersList::CopyFrom(const CConsumersList* pOther)
{
    if (!pOther)
        return;
    m_dTotalPower = pOther->m_dTotalPower;
    m_dOtherVolume = pOther->m_dOtherVolume;
    m_Items = pOther->m_Items;
}

bool CConsumersList::AddConsumer(const QString& typeID, double power, double content, double supplyTemp,
                                 double returnTemp, bool tempByHand)
{
    if (power < 0)
        return false;
    Item item{typeID, power, content, content != -1.0, supplyTemp, returnTemp, tempByHand};
    if (!item.contentByHand)
        item.content = ComputeContent(typeID, power, supplyTemp, returnTemp);
    m_Items.push_back(item);
    m_dTotalPower += power;
    return true;
}

bool CConsumersList::UpdateItem(int index, const QString& typeID, double power, double content, double supplyTemp,
                                double returnTemp, bool tempByHand)
{
    if (index < 0 || index >= GetCount())
        return false;
    Item& item = m_Items[size_t(index)];
    m_dTotalPower -= item.power;
    item = Item{typeID, power, content, content != -1.0, supplyTemp, returnTemp, tempByHand};
    if (!item.contentByHand)
        item.content = ComputeContent(typeID, power, supplyTemp, returnTemp);
    m_dTotalPower += power;
    return true;
}

bool CConsumersList::RemoveAt(int index)
{
    if (index == -1) {
        m_Items.clear();
        m_dTotalPower = m_dOtherVolume = 0;
        return true;
    }
    if (index < 0 || index >= GetCount())
        return false;
    m_dTotalPower -= m_Items[size_t(index)].power;
    m_Items.erase(m_Items.begin() + index);
    return true;
}

const CConsumersList::Item* CConsumersList::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? &m_Items[size_t(index)] : nullptr;
}

double CConsumersList::GetTotalContent(double supplyTemp, double returnTemp)
{
    double total = m_dOtherVolume;
    for (Item& item : m_Items) {
        if (!item.contentByHand) {
            if (!item.tempByHand) {
                item.supplyTemp = supplyTemp;
                item.returnTemp = returnTemp;
            }
            item.content = ComputeContent(item.typeID, item.power, item.supplyTemp, item.returnTemp);
        }
        total += item.content;
    }
    return total;
}

double CConsumersList::ComputeContent(const QString& typeID, double power, double supplyTemp, double returnTemp)
{
    // Litres per kW of the emitter kind at the reference excess temperature b (g), its exponent
    // (n); the piping adds 2.3 l per kW at a 20 K spread.
    static const struct {
        const char* type;
        double g, n;
    } kinds[] = {{"PM_C_CASTIRONRAD", 9.2, 1.33}, {"PM_C_STEELTUBERAD", 12.7, 1.33}, {"PM_C_PANELRAD", 4.2, 1.29},
                 {"PM_C_CONVECTOR", 1.7, 1.5},    {"PM_C_VENTSYSTEM", 1, 1.5},       {"PM_C_FLOORHEATING", 13.2, 1}};
    for (const auto& k : kinds) {
        if (typeID != QLatin1String(k.type))
            continue;
        const double b = typeID == QLatin1String("PM_C_FLOORHEATING") ? 50.0 : 120.0;
        const double f = std::pow(b / (supplyTemp + returnTemp - 40.0), k.n);
        const double content = (f * k.g * power + 20.0 / (supplyTemp - returnTemp) * 2.3 * power) / 1e6;
        return std::isfinite(content) ? content : 0.0;
    }
    return 0.0;
}

double CConsumersList::GetContent(const QString& typeID, double power, double supplyTemp, double returnTemp)
{
    return power > 0 ? ComputeContent(typeID, power, supplyTemp, returnTemp) : -1.0;
}

void CConsumersList::Write(CBinOStream& out) const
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
    }
}

bool CConsumersList::Read(CBinIStream& in)
{
    quint8 version = 0;
    qint32 count = 0;
    if (!in.ReadU8(version) || version != kVersion)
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
            || !in.ReadU8(tempByHand))
            return false;
        item.contentByHand = contentByHand != 0;
        item.tempByHand = tempByHand != 0;
        m_Items.push_back(item);
    }
    return true;
}
