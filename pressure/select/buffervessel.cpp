// The buffer vessel a pump unit needs and the vessel pressure at a temperature.
#include "pressure/select/selectpmlist.h"

#include "catalogue/dromel.h"
#include "catalogue/vessel.h"
#include "core/appservices.h"
#include "core/database.h"
#include "core/table.h"
#include "pressure/model/pminputuser.h"

namespace {
// Factor from m3/h to m3/s: 12.5 * kM3PerHour is about 0.00347 m3/s, the unit in which qN arrives.
constexpr double kM3PerHour = 1.0 / 3600.0; // m3/s
constexpr double kPSV10Bar = 1000000.0;
constexpr double kPSV16Bar = 1600000.0;
constexpr double kPSV25Bar = 2500000.0;


// The two-pump units' buffer vessels by the unit's group, the safety-valve pressure psv (Pa) and
// the equalization flow qN (m3/s); "?" stands for the localised "On request".
const char* TwoTankChoice(const QString& group, double psv, double qN)
{
    if (psv > kPSV25Bar)
        return "";
    // Each limit belongs to the lower band: 1000000 Pa is still band 0, 1200000 Pa is band 1, and
    // anything above 1600000 Pa up to 2500000 Pa is band 2, which is on request whatever the
    // group.
    const int band = psv <= kPSV10Bar ? 0 : psv <= kPSV16Bar ? 1 : 2;
    if (band == 2)
        return "?";
    // The flow splits this group in band 0 only; in band 1 one vessel serves every flow.
    if (group == QLatin1String("MQ_0.2_TAB"))
        return band == 0 ? (qN <= 3.5 * kM3PerHour ? "LINDORO_LK140_10" : "LINDORO_LK200_10") : "LINDORO_LP300_16";
    if (group == QLatin1String("MQ_1.2_TAB")) {
        if (band == 0)
            return qN <= 6 * kM3PerHour ? "LINDORO_LK200_10" : "LINDORO_LK300_10";
        return qN <= 6 * kM3PerHour ? "LINDORO_LP300_16" : "LINDORO_LP500_16";
    }
    if (group == QLatin1String("MQ_2.2_TAB")) {
        if (band == 0)
            return qN > 12.5 * kM3PerHour ? "LINDORO_LP700_10" : "LINDORO_LP500_16";
        return qN > 12.5 * kM3PerHour ? "LINDORO_LP1000_16" : "LINDORO_LP500_16";
    }
    return "";
}
} // namespace

// A vessel referenced by the unit itself wins over the tables; otherwise the dromel type picks the
// one-tank or the two-tank rule. Only the one-tank rule writes to pCandidates, and only when its
// table yields a fitting vessel, so on other paths the caller's map keeps what it held.
QString CSelectPMList::GetBufferVesselID(const CDB_Dromel* pUnit, std::map<int, CDB_Vessel*>* pCandidates) const
{
    if (!pUnit || !m_pInput)
        return QString();
    if (const IDPTR own = pUnit->GetBufferVesselIDPtr(); dynamic_cast<const CDB_Vessel*>(own.MP))
        return own.ID;
    switch (pUnit->GetDromelType()) {
    case CDB_Dromel::kPumpT:
        return OneTankBufferVessel(*pUnit, pCandidates);
    case CDB_Dromel::kPumpMQ:
        return TwoTankBufferVessel(*pUnit);
    default:
        return QString();
    }
}

QString CSelectPMList::OneTankBufferVessel(const CDB_Dromel& unit, std::map<int, CDB_Vessel*>* pCandidates) const
{
    constexpr int kIntegratedBuffer = 0x20;
    if ((unit.m_iDromelVariant & kIntegratedBuffer) != 0)
        return QString();
    const double psv = m_pInput->GetSafetyValveResponsePressure();
    CTable* table = PMCatalogueTable(QStringLiteral("PMBUFFERVSSL_TAB"));
    // Without the table two fixed vessels stand in, limits included: 300000 Pa still takes the
    // first, 1000000 Pa the second, and more gives an empty ID.
    if (!table) {
        if (psv <= 300000)
            return QStringLiteral("ORVATO_RM35_3");
        return psv <= kPSV10Bar ? QStringLiteral("ORVATO_RM35_10") : QString();
    }
    CDataBase* db = GetCatalogueDatabase();
    // Sorted by order key, so the first entry is the preferred vessel; a later vessel with the
    // same key replaces the earlier one.
    std::map<int, CDB_Vessel*> fitting;
    for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext()) {
        // Each entry is itself a table of the units it serves, and its raw name is the ID of the
        // vessel.
        auto* group = dynamic_cast<CTableOrdered*>(p->MP);
        if (!group || !group->Get(unit.GetID()))
            continue;
        auto* vessel = dynamic_cast<CDB_Vessel*>(db->Get(group->GetRawName()).MP);
        if (vessel && vessel->GetPmax() >= psv)
            fitting[group->GetOrderKey()] = vessel;
    }
    if (fitting.empty())
        return QString();
    if (pCandidates)
        *pCandidates = fitting;
    return fitting.begin()->second->GetID();
}

// The first group table that contains the unit decides, and its ID selects the branch in
// TwoTankChoice. The result may be the localised on-request text instead of a vessel ID, so a
// caller must not assume that it can be looked up.
QString CSelectPMList::TwoTankBufferVessel(const CDB_Dromel& unit) const
{
    CTable* table = PMCatalogueTable(QStringLiteral("BUFVSSLTYPESEL_TAB"));
    if (!table)
        return QString();
    for (const IDPTR* p = &table->GetFirst(); !p->ID.isEmpty(); p = &table->GetNext()) {
        auto* group = dynamic_cast<CTable*>(p->MP);
        if (!group || !group->Get(unit.GetID()))
            continue;
        const char* choice =
            TwoTankChoice(p->ID, m_pInput->GetSafetyValveResponsePressure(), m_pInput->ComputeEqualizationFlow());
        return qstrcmp(choice, "?") == 0 ? AppServices().LoadLocalizedString(24609) : QString::fromLatin1(choice);
    }
    return QString();
}

// Returns 0 without an input or below the minimum temperature, and -1 when the expansion leaves no
// gas space, so neither value is a computed pressure.
double CSelectPMList::GetVesselPressureAt(double T, double p, double W, double V) const
{
    if (!m_pInput)
        return 0;
    const CPMInputUser& in = *m_pInput;
    constexpr int kCooling = 2;
    constexpr int kSolar = 4;
    const bool cooling = in.GetApplicationType() == kCooling;
    if (T < in.GetMinTemperature())
        return 0;
    const double reference = cooling ? in.GetFillTemperature() : in.GetMinTemperature();
    double e = in.GetWC().GetExpansionCoeff(reference, T);
    // Below the fill temperature a positive coefficient becomes a contraction, which leaves the
    // gas more room and lowers the result.
    if (cooling && T < in.GetFillTemperature())
        e = -e;
    double expansion = in.GetSystemVolume() * e;
    if (in.GetApplicationType() == kSolar)
        expansion += in.GetSolarContent() * 1.1;
    const double degasser = in.GetDegassing() == 1 ? CPMInputUser::kDegassingVolume : 0.0;
    const double gas = V - W - in.GetContractionVolume() - degasser;
    // Keeps the divisor below positive. With gas 0.1 m3 and expansion 0.05 m3 the absolute
    // pressure doubles; with expansion 0.1 m3 the result is -1.
    if (gas - expansion <= 0)
        return -1;
    // Boyle-Mariotte on absolute pressures: the gas at p in G is squeezed into G - X.
    return (p + CPMInputUser::kAtmosphere) * gas / (gas - expansion) - CPMInputUser::kAtmosphere;
}
