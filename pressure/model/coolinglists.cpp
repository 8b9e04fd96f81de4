/*
 * Estimates the water content of chillers and cooling consumers and keeps each as a row. A content
 * of -1 asks for the computed value; any other value is taken as entered by hand. Adding and
 * updating build a complete row first and then pass it to Append or Replace. The write and read
 * methods come in pairs that must keep the same field order. Powers are in W and contents in m3.
 */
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
    CopyRows(*pOther);
    // The outdoor temperature belongs to this class and not to the rows, and later computed
    // contents depend on it.
    m_dDesignOutdoorTemp = pOther->m_dDesignOutdoorTemp;
}

bool CColdGeneratorList::AddGenerator(const QString& typeID, double power, double content, double supplyTemp)
{
    if (power < 0)
        return false;
    // -1 also marks a supply temperature that was not entered by hand. A new row has quantity 1,
    // so its computed content needs no factor.
    Item item{{typeID, power, content, content != -1.0}, supplyTemp, supplyTemp != -1.0, 1};
    if (!item.contentByHand)
        item.content = ComputeContent(typeID, power, supplyTemp, m_dDesignOutdoorTemp);
    Append(item);
    return true;
}

bool CColdGeneratorList::UpdateItem(int index, const QString& typeID, double power, double content,
                                    double supplyTemp, bool supplyTempByHand, int quantity)
{
    if (!InRange(index))
        return false;
    Item item{{typeID, power, content, content != -1.0}, supplyTemp, supplyTempByHand, quantity};
    // Only a computed content is multiplied by the quantity; one entered by hand is stored as
    // given. The outdoor temperature is the one set at the time of this call.
    if (!item.contentByHand)
        item.content = ComputeContent(typeID, power, supplyTemp, m_dDesignOutdoorTemp) * quantity;
    Replace(index, item);
    return true;
}

void CColdGeneratorList::ClearTotals()
{
    CGeneratorRowList::ClearTotals();
    // Chillers computed after this use outdoor temperature 0 until it is set again.
    m_dDesignOutdoorTemp = 0;
}

double CColdGeneratorList::ComputeContent(const QString& typeID, double power, double supplyTemp, double outdoorTemp)
{
    // Without this exit the fixed 50 litres of the tube type would give a chiller of no power 0.05
    // m3.
    if (power == 0)
        return 0.0;
    // The power in kW is divided by a factor for the outdoor and one for the supply temperature.
    // 100000 W at outdoor 35 and supply 7 gives 100 / (0.9861 x 1.0002) = 101.4; the PHE type then
    // holds 10.8 litres, the tube type 80.4.
    double c = power / 1000.0 / ((1.4621 - 0.0136 * outdoorTemp) * (0.0293 * supplyTemp + 0.7951));
    if (typeID == QLatin1String("PM_CG_CHILLER_PHE"))
        c *= 0.1068;
    else if (typeID == QLatin1String("PM_CG_CHILLER_TUBE"))
        c = c * 0.3 + 50.0;
    else
        return 0.0;
    // Litres to m3; a division by zero ends as 0 instead of reaching the totals.
    return std::isfinite(c) ? c / 1000.0 : 0.0;
}

void CColdGeneratorList::WriteTotals(CBinOStream& out) const
{
    out.WriteDouble(m_dTotalPower);
    out.WriteDouble(m_dTotalContent);
    out.WriteDouble(m_dDesignOutdoorTemp);
}

bool CColdGeneratorList::ReadTotals(CBinIStream& in)
{
    // Reading stops at the first failure, and totals read before it keep their new values.
    return in.ReadDouble(m_dTotalPower) && in.ReadDouble(m_dTotalContent) && in.ReadDouble(m_dDesignOutdoorTemp);
}

void CColdGeneratorList::WriteTail(CBinOStream& out, const Item& row) const
{
    // Type, power, content and its hand flag are not written here; this adds only what a chiller
    // has beyond them.
    out.WriteDouble(row.supplyTemp);
    out.WriteU8(row.supplyTempByHand ? 1 : 0);
    out.WriteI32(row.quantity);
}

bool CColdGeneratorList::ReadTail(CBinIStream& in, Item& row) const
{
    quint8 supplyByHand = 0;
    if (!in.ReadDouble(row.supplyTemp) || !in.ReadU8(supplyByHand) || !in.ReadI32(row.quantity))
        return false;
    row.supplyTempByHand = supplyByHand != 0;
    return true;
}

// ---- Cooling consumers

void CColdConsumersList::CopyFrom(const CColdConsumersList* pOther)
{
    if (pOther)
        CopyRows(*pOther);
}

bool CColdConsumersList::AddConsumer(const QString& typeID, double power, double content, double supplyTemp,
                                     double returnTemp, bool tempByHand, double roomTemp, double airInletTemp,
                                     int quantity, double surface)
{
    if (power < 0)
        return false;
    Item item{{{typeID, power, content, content != -1.0}, supplyTemp, returnTemp, tempByHand}, roomTemp, airInletTemp,
              quantity, surface};
    if (!item.contentByHand)
        item.content = ComputeContent(item);
    Append(item);
    return true;
}

bool CColdConsumersList::UpdateItem(int index, const QString& typeID, double power, double content,
                                    double supplyTemp, double returnTemp, bool tempByHand, double roomTemp,
                                    double airInletTemp, int quantity, double surface)
{
    if (!InRange(index))
        return false;
    // Starting from the stored row keeps the inputs the new type does not use: surface cooling
    // leaves the room and air inlet temperatures as they were, the other types leave the surface.
    Item item = m_Items[size_t(index)];
    item.typeID = typeID;
    item.power = power;
    item.content = content;
    item.contentByHand = content != -1.0;
    item.supplyTemp = supplyTemp;
    item.returnTemp = returnTemp;
    item.tempByHand = tempByHand;
    item.quantity = quantity;
    if (typeID == QLatin1String("PM_C_SURFACECOOLING")) {
        item.surface = surface;
    } else {
        item.roomTemp = roomTemp;
        item.airInletTemp = airInletTemp;
    }
    if (!item.contentByHand)
        item.content = ComputeContent(item);
    Replace(index, item);
    return true;
}

double CColdConsumersList::ComputeContent(const Item& row)
{
    const bool surfaceCooling = row.typeID == QLatin1String("PM_C_SURFACECOOLING");
    // Surface cooling is let through without power because its surface alone holds water: 20 m2
    // give 20000 ml, or 0.02 m3.
    if (row.power <= 0 && !surfaceCooling)
        return 0.0;
    const double P = row.power, ts = row.supplyTemp, tr = row.returnTemp;
    // The pipe share falls as the target pressure drop rises. The parameter is read on each call,
    // so a row keeps its content until it is updated.
    const double k1 = 5.0488 * std::pow(PMTechValue(CDS_TechnicalParameter::ePipeTargDp), -0.35);
    double content = 0;
    if (row.typeID == QLatin1String("PM_C_FANCOIL")) {
        // Room 24, supply 7 and return 12 give end differences 16 and 12 and a mean of 13.904. The
        // quotient below is then 1, and 1000 W need 550 + 150 = 700 ml in the device.
        const double L = LogMeanDifference(row.roomTemp - 1.0 - ts, row.roomTemp - tr);
        const double device = 0.55 * P / (L / 13.9042) + 150.0;
        // The first term is the piping, which shrinks with a wider spread between return and
        // supply; the device's own content is added to it.
        content = P * 17.0 * k1 * 2.8349 * std::pow(tr - ts, -0.643) + device;
    } else if (row.typeID == QLatin1String("PM_C_AIRHANDLERUNIT")) {
        // Here the room air meets the return water and the inlet air the supply water.
        const double L = LogMeanDifference(row.roomTemp - tr, row.airInletTemp - ts);
        const double device = 0.345 * P / (L / 19.8491) + 418.4;
        content = P * 7.8 * k1 * 2.8349 * std::pow(tr - ts, -0.643) + device;
    } else if (surfaceCooling) {
        content = row.surface * 1000.0 + P * 26.0 * k1 * 2.1006 * std::pow(tr - ts, -0.672);
    } else {
        return 0.0;
    }
    // The quantity multiplies the device and its piping alike.
    content *= row.quantity;
    // Millilitres to m3. A return temperature equal to the supply makes the power term infinite
    // and a lower one makes it not a number; both end as 0.
    return std::isfinite(content) ? content / 1e6 : 0.0;
}

// The -1 for a power not above 0 applies to surface cooling too, and is the same value that asks
// AddConsumer to compute.
double CColdConsumersList::GetContent(const Item& row) { return row.power > 0 ? ComputeContent(row) : -1.0; }

void CColdConsumersList::WriteTail(CBinOStream& out, const Item& row) const
{
    out.WriteDouble(row.supplyTemp);
    out.WriteDouble(row.returnTemp);
    out.WriteU8(row.tempByHand ? 1 : 0);
    out.WriteDouble(row.roomTemp);
    out.WriteDouble(row.airInletTemp);
    out.WriteI32(row.quantity);
    out.WriteDouble(row.surface);
}

bool CColdConsumersList::ReadTail(CBinIStream& in, Item& row) const
{
    quint8 tempByHand = 0;
    if (!in.ReadDouble(row.supplyTemp) || !in.ReadDouble(row.returnTemp) || !in.ReadU8(tempByHand)
        || !in.ReadDouble(row.roomTemp) || !in.ReadDouble(row.airInletTemp) || !in.ReadI32(row.quantity)
        || !in.ReadDouble(row.surface))
        return false;
    // Any non-zero byte counts as true; the flag is set only once the whole tail has been read.
    row.tempByHand = tempByHand != 0;
    return true;
}
