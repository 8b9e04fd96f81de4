/*
 * Estimates the water content of heat generators and heating consumers from tables of litres per
 * kW. In both lists Make turns the arguments into a finished row, computing the content when -1 is
 * given, and the add and update methods hand that row to Append or Replace. Generators scale with
 * power alone, while consumers also depend on the supply and return temperatures. The generator
 * list carries one extra flag that is copied, cleared and stored together with its totals.
 */
#include "pressure/model/systemvolume.h"

#include "core/binstream.h"

#include <cmath>

// ---- Heat generators

void CHeatGeneratorList::CopyFrom(const CHeatGeneratorList* pOther)
{
    if (!pOther)
        return;
    CopyRows(*pOther);
    // The flag is no part of the rows, so it has to be copied separately.
    m_bIndividualProtection = pOther->m_bIndividualProtection;
}

CHeatGeneratorList::Item CHeatGeneratorList::Make(const QString& typeID, double power, double content) const
{
    // The comparison with -1 is exact, so any other number, 0 included, counts as entered by hand
    // and is not recomputed.
    Item item{typeID, power, content, content != -1.0};
    if (!item.contentByHand)
        item.content = ComputeContent(typeID, power);
    return item;
}

bool CHeatGeneratorList::AddGenerator(const QString& typeID, double power, double content)
{
    // Refused before a row is made, so the list and its totals stay as they were.
    if (power < 0)
        return false;
    Append(Make(typeID, power, content));
    return true;
}

bool CHeatGeneratorList::UpdateItem(int index, const QString& typeID, double power, double content)
{
    if (!InRange(index))
        return false;
    // The row is built anew from the arguments, and nothing of the old one is carried over.
    Replace(index, Make(typeID, power, content));
    return true;
}

bool CHeatGeneratorList::RemoveAt(int index)
{
    // An empty list drops its totals whatever the index.
    if (m_Items.empty() && index != -1) {
        // This is the class's own version, so the individual protection flag is reset as well,
        // although the call reports false.
        ClearTotals();
        return false;
    }
    return CGeneratorRowList::RemoveAt(index);
}

void CHeatGeneratorList::ClearTotals()
{
    CGeneratorRowList::ClearTotals();
    // The flag lives with the totals: whoever clears them must set it again.
    m_bIndividualProtection = false;
}

double CHeatGeneratorList::ComputeContent(const QString& typeID, double power)
{
    // Water content per kW of the generator kinds, litres.
    static const struct {
        const char* type;
        double litresPerKW;
    } kinds[] = {{"PM_HG_STEELBOILER", 2.5}, {"PM_HG_CASTIRBOILER", 1.5}, {"PM_HG_BOILER", 0.2},
                 {"PM_HG_HEATEXCHANGER", 0.6}, {"PM_HG_CHP", 0.6},         {"PM_HG_HEATPUMP", 0.6}};
    // W times litres per kW is divided by 1000 twice, for kW and for m3: a steel boiler of 20000 W
    // holds 20000 x 2.5 / 1e6 = 0.05 m3. The type must match exactly.
    for (const auto& k : kinds)
        if (typeID == QLatin1String(k.type))
            return power * k.litresPerKW / 1e6;
    // An unknown type counts as holding no water rather than as an error.
    return 0.0;
}

double CHeatGeneratorList::GetContent(const QString& typeID, double power)
{
    // The -1 tells a missing power apart from an unknown type, which gives 0.
    return power > 0 ? ComputeContent(typeID, power) : -1.0;
}

void CHeatGeneratorList::WriteTotals(CBinOStream& out) const
{
    out.WriteDouble(m_dTotalPower);
    out.WriteDouble(m_dTotalContent);
    out.WriteU8(m_bIndividualProtection ? 1 : 0);
}

bool CHeatGeneratorList::ReadTotals(CBinIStream& in)
{
    quint8 protection = 0;
    if (!in.ReadDouble(m_dTotalPower) || !in.ReadDouble(m_dTotalContent) || !in.ReadU8(protection))
        return false;
    // On a failed read the flag keeps its old value, while power and content may already be
    // replaced.
    m_bIndividualProtection = protection != 0;
    return true;
}

// ---- Heating consumers

void CConsumersList::CopyFrom(const CConsumersList* pOther)
{
    if (pOther)
        CopyRows(*pOther);
}

CConsumersList::Item CConsumersList::Make(const QString& typeID, double power, double content, double supplyTemp,
                                          double returnTemp, bool tempByHand) const
{
    Item item{{typeID, power, content, content != -1.0}, supplyTemp, returnTemp, tempByHand};
    // The temperatures must be in the row before this, as the content is derived from them.
    if (!item.contentByHand)
        item.content = RowContent(item);
    return item;
}

bool CConsumersList::AddConsumer(const QString& typeID, double power, double content, double supplyTemp,
                                 double returnTemp, bool tempByHand)
{
    if (power < 0)
        return false;
    Append(Make(typeID, power, content, supplyTemp, returnTemp, tempByHand));
    return true;
}

bool CConsumersList::UpdateItem(int index, const QString& typeID, double power, double content, double supplyTemp,
                                double returnTemp, bool tempByHand)
{
    if (!InRange(index))
        return false;
    // Changed temperatures recompute the content only when content is -1; a value entered by hand
    // stays as passed.
    Replace(index, Make(typeID, power, content, supplyTemp, returnTemp, tempByHand));
    return true;
}

double CConsumersList::RowContent(const Item& row) const
{
    // These four fields alone decide the content; the two hand flags play no part.
    return ComputeContent(row.typeID, row.power, row.supplyTemp, row.returnTemp);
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
        // b is twice the reference excess, to match the divisor below: supply + return - 40 is
        // twice the mean water temperature's excess over 20.
        const double b = typeID == QLatin1String("PM_C_FLOORHEATING") ? 50.0 : 120.0;
        // Cooler water needs a larger emitter for the same power, so f rises above 1 once the sum
        // less 40 drops below b. At 90/70 a radiator has f = 1, as floor heating has at 50/40.
        const double f = std::pow(b / (supplyTemp + returnTemp - 40.0), k.n);
        // A panel radiator of 10000 W at 90/70 gets 42000 for the emitter and 23000 for the
        // piping, together 0.065 m3. Halving the spread to 10 K doubles the piping share.
        const double content = (f * k.g * power + 20.0 / (supplyTemp - returnTemp) * 2.3 * power) / 1e6;
        // Equal supply and return temperatures, or a sum of exactly 40, divide by zero; a sum
        // below 40 under a fractional exponent is not a number. These cases count as 0.
        return std::isfinite(content) ? content : 0.0;
    }
    return 0.0;
}

double CConsumersList::GetContent(const QString& typeID, double power, double supplyTemp, double returnTemp)
{
    return power > 0 ? ComputeContent(typeID, power, supplyTemp, returnTemp) : -1.0;
}

void CConsumersList::WriteTail(CBinOStream& out, const Item& row) const
{
    out.WriteDouble(row.supplyTemp);
    out.WriteDouble(row.returnTemp);
    // The flag is stored as one byte between rows, so this order and that of ReadTail must change
    // together.
    out.WriteU8(row.tempByHand ? 1 : 0);
}

bool CConsumersList::ReadTail(CBinIStream& in, Item& row) const
{
    quint8 tempByHand = 0;
    // A failure leaves the row partly filled, so it is usable only when true is returned.
    if (!in.ReadDouble(row.supplyTemp) || !in.ReadDouble(row.returnTemp) || !in.ReadU8(tempByHand))
        return false;
    row.tempByHand = tempByHand != 0;
    return true;
}
