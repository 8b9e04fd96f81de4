// The text forms of an instrument module's measured values, in the user's units: an empty text
// stands for a value that is missing or negative.

#include "instruments/exchange/dshydromodx.h"

#include "catalogue/alien.h"
#include "catalogue/characteristic.h"
#include "catalogue/product.h"
#include "core/numformat.h"
#include "core/units.h"

namespace {
// Zero is a value and is formatted; a negative number such as -1 gives the empty text, so callers
// can pass a "missing" mark straight through.
QString Phys(int quantity, double value)
{
    return value < 0 ? QString() : QString(FormatPhysValue(quantity, value, false));
}
} // namespace

QString CDS_HydroModX::FormatMeasDp(int location) const
{
    const CMeasData* m = GetMeasData(location);
    return m ? Phys(PHYS_DIFFPRESS, m->m_dMeasDp) : QString();
}

QString CDS_HydroModX::FormatMeasDpl(int location) const
{
    const CMeasData* m = GetMeasData(location);
    return m ? Phys(PHYS_DIFFPRESS, m->m_dMeasDpl) : QString();
}

QString CDS_HydroModX::FormatMeasQ(int location, bool* pOut) const
{
    // Without a record the method returns before GetMeasQ is called, so pOut keeps what the caller
    // put there.
    if (!GetMeasData(location))
        return QString();
    return Phys(PHYS_FLOW, GetMeasQ(pOut, location));
}

QString CDS_HydroModX::FormatMeasTemp(int index, int location) const
{
    if (!GetMeasData(location))
        return QString();
    const double t = GetMeasTemperature(location, index);
    // Temperatures may lie below 0 degC: only the "not measured" mark is no value.
    return t <= kNoTemp ? QString() : QString(FormatPhysValue(PHYS_TEMP, t, false));
}

// No record lookup is made here: the text is empty whenever GetMeasDT answers with a negative
// number.
QString CDS_HydroModX::FormatMeasDT(int location) const { return Phys(PHYS_DIFFTEMP, GetMeasDT(location)); }

QString CDS_HydroModX::FormatMeasPower(int location) const
{
    // The inputs are tested before the product is asked for: a negative difference or flow, or a
    // location without fluid data, gives an empty text, while a difference of 0 passes.
    if (GetMeasDT(location) < 0 || GetMeasQ(nullptr, location) < 0 || !GetWaterCharAt(location))
        return QString();
    return Phys(PHYS_POWER, GetMeasPower(location));
}

QString CDS_HydroModX::FormatKv(int location) const
{
    const CBV* bv = GetValve(location);
    if (!bv)
        return QString();
    // A stored Kv above 0 wins in every mode. The eKv case below therefore sees just 0, which is
    // formatted, or a negative value, which gives the empty text.
    if (bv->m_dKv > 0)
        return Phys(PHYS_VALVCOEFF, bv->m_dKv);
    const CDB_ValveCharacteristic* ch = nullptr;
    switch (bv->m_Mode) {
    case CBV::eKv:
        return Phys(PHYS_VALVCOEFF, bv->m_dKv);
    case CBV::eCatalogue:
        ch = bv->GetKelProduct() ? bv->GetKelProduct()->GetValveCharacteristic() : nullptr;
        break;
    case CBV::eForeign:
        ch = bv->GetAlienValve() ? bv->GetAlienValve()->GetValveCharacteristic() : nullptr;
        break;
    default:
        break;
    }
    if (!ch)
        return QString();
    // The characteristic is read at the valve's current opening, and -1 is its answer for no Kv
    // there.
    const double kv = ch->GetKv(bv->GetCurOpening(), 0);
    return kv == -1 ? QString() : Phys(PHYS_VALVCOEFF, kv);
}

QString CDS_HydroModX::FormatCurOpening(int location) const
{
    const CBase* v = GetMeasuringValve(location);
    const CDB_ValveCharacteristic* ch = v ? v->GetCharacteristic() : nullptr;
    // Only a characteristic with a multi-turn setting has an opening to show. Its own decimals and
    // discreteness shape the text.
    if (!ch || !ch->IsMultiTurnDefined())
        return QString();
    return FormatDouble(v->GetCurOpening(), 2, ch->GetSettingDecimals(), ch->IsDiscrete());
}
