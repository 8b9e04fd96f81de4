#include "pressure/model/pminputuser.h"

#include "catalogue/controlprops.h"
#include "catalogue/refill.h"
#include "core/database.h"
#include "pressure/model/pmtechparams.h"

#include <algorithm>
#include <cmath>

SPMInputRange PMInputRange(EPMInput input)
{
    // Volume: a large district-heating network holds some 100,000 m3. Power: 1 GW is beyond the
    // largest heating plant. Height: the tallest buildings stay below 1,000 m. Pressure: 100 bar
    // (PN 100) is beyond every pressure class of a water system. Temperature: 1,000 degrees C
    // is beyond any liquid (the fluid's own checks tell more below it). Room: 100 m. Hardness:
    // 10 mol/m3 (56 degrees dH) is beyond any natural water.
    switch (input) {
    case EPMInput::eVolume: return {0.0, 1e5};
    case EPMInput::ePower: return {0.0, 1e9};
    case EPMInput::eHeight: return {0.0, 1e3};
    case EPMInput::ePressure: return {0.0, 1e7};
    case EPMInput::eTemperature: return {-273.15, 1000.0};
    case EPMInput::eRoomSize: return {0.0, 100.0};
    case EPMInput::eHardness: return {0.0, 10.0};
    }
    return {0.0, 0.0};
}

namespace {
constexpr double kGravity = 9.81; // m/s2
constexpr double kFourMW = 4000000.0; // W: larger installations need a wider safety-valve margin
} // namespace

CPMInputUser::CPMInputUser() { m_WC.SetDefault(); }

CPMInputUser::~CPMInputUser() = default;

void CPMInputUser::SetFluid(const CWaterChar& fluid)
{
    m_WC.Copy(fluid);
    m_iComputeStatus = eChanged;
}

bool CPMInputUser::IsSWKIHeating() const
{
    return m_iApplicationType == 1 && m_strNormID == QLatin1String("PM_NORM_SWKI");
}

bool CPMInputUser::IsDMHeating() const
{
    return m_iApplicationType == 1 && m_strNormID == QLatin1String("PM_NORM_DM11275");
}

void CPMInputUser::SetPMWQPrefs(const CPMWQPrefs* pPrefs) { m_PMWQPrefs.CopyFrom(pPrefs); }
void CPMInputUser::SetPMWQPrefsValidation(const CPMWQPrefsValidation* pValidation)
{
    m_PMWQPrefsValidation.CopyMatrixFrom(pValidation);
}

// Each list is emptied first, then takes totals, list-level values and rows.
void CPMInputUser::SetHeatGeneratorList(const CHeatGeneratorList* pList)
{
    if (pList) {
        m_HeatGeneratorList.RemoveAt(-1);
        m_HeatGeneratorList.CopyFrom(pList);
    }
}
void CPMInputUser::SetColdGeneratorList(const CColdGeneratorList* pList)
{
    if (pList) {
        m_ColdGeneratorList.RemoveAt(-1);
        m_ColdGeneratorList.CopyFrom(pList);
    }
}
void CPMInputUser::SetConsumersList(const CConsumersList* pList)
{
    if (pList) {
        m_ConsumersList.RemoveAt(-1);
        m_ConsumersList.CopyFrom(pList);
    }
}
void CPMInputUser::SetColdConsumersList(const CColdConsumersList* pList)
{
    if (pList) {
        m_ColdConsumersList.RemoveAt(-1);
        m_ColdConsumersList.CopyFrom(pList);
    }
}
void CPMInputUser::SetPipeList(const CPipeList* pList)
{
    if (pList) {
        m_PipeList.RemoveAt(-1);
        m_PipeList.CopyFrom(pList);
    }
}

void CPMInputUser::ResetComputedValues()
{
    m_iComputeStatus = eChanged;
    m_dExpansionFactor = m_dExpansionVolume = m_dWaterReserve = 0;
    m_dMinimumPressure = m_dFinalPressure = m_dNominalVolume = m_dPressureFactor = 0;
}

void CPMInputUser::ComputeExpansion()
{
    double t = m_WC.GetTemp();
    if (IsSWKIHeating())
        t -= 0.5 * PMDefaultISDT(); // the mean water temperature
    m_dExpansionFactor = m_iApplicationType == 2 ? m_WC.GetExpansionCoeff(m_dMaxTemperature, m_dMinTemperature)
                                                 : m_WC.GetExpansionCoeff(m_dMinTemperature, t);
    if (IsDMHeating()) // the norm's own fit over the safety temperature limiter, in percent
        m_dExpansionFactor = (0.31 + 0.00039 * m_dSafetyTempLimiter * m_dSafetyTempLimiter) / 100.0;
    m_dExpansionVolume = m_dSystemVolume * m_dExpansionFactor;
    if (m_iApplicationType == 4)
        m_dExpansionVolume += 1.1 * m_dSolarContent;
    if (IsSWKIHeating()) {
        m_dWaterReserve = 0;
        const double k = m_dInstalledPower <= 30000 ? 3.0 : m_dInstalledPower <= 150000 ? 2.0 : 1.5;
        m_dNominalVolume = m_dExpansionVolume * k;
    } else {
        m_dWaterReserve = std::max(0.005 * m_dSystemVolume, 0.003);
        m_dNominalVolume = m_dExpansionVolume + m_dWaterReserve + (m_iDegassing == 1 ? kDegassingVolume : 0.0);
    }
}

void CPMInputUser::Compute()
{
    ResetComputedValues();
    ComputeExpansion();
    const double pe = GetFinalPressure();
    const double p0 = GetMinimumPressure();
    if (pe <= p0) {
        // No vessel works between p0 and pe: the panels show the impossible sizing.
        m_dPressureFactor = 0;
        m_iComputeStatus = eImpossibleVessel;
        return;
    }
    m_dPressureFactor = (pe + kAtmosphere) / (pe - p0);
    m_iComputeStatus = eComputed;
}

double CPMInputUser::GetVapourPressure() const { return m_WC.GetVapourPressure(m_dSafetyTempLimiter); }

double CPMInputUser::GetMinimumPressure()
{
    const double margin = PMTechValue(CDS_TechnicalParameter::ePMPressureMargin);
    const double pump = m_iPressurisationOn == 1 ? m_dPumpHead : 0.0;
    const double p0 = m_WC.GetDens() * kGravity * m_dStaticHeight + GetVapourPressure() + margin + pump;
    m_dMinimumPressure = std::max(p0, std::max(margin, m_dNPSH));
    return m_dMinimumPressure;
}

double CPMInputUser::GetFinalPressure()
{
    const double psv = m_dSafetyValveResponsePressure;
    if (IsSWKIHeating())
        m_dFinalPressure = psv / 1.3;
    else if (IsDMHeating())
        m_dFinalPressure = psv;
    else
        m_dFinalPressure = psv - std::max(0.1 * psv, 50000.0);
    return m_dFinalPressure;
}

double CPMInputUser::GetInitialPressure()
{
    return GetMinimumPressure() + PMTechValue(CDS_TechnicalParameter::ePMPressureMargin);
}

double CPMInputUser::GetTargetPressure(int unitType)
{
    const double pa = GetInitialPressure();
    if (unitType == 2)
        return pa + PMTechValue(CDS_TechnicalParameter::ePMPneumaticStep);
    if (unitType == 4 || unitType == 8)
        return pa + PMTechValue(CDS_TechnicalParameter::ePMPumpStep);
    return pa;
}

double CPMInputUser::GetUnitFinalPressure(int unitType)
{
    const double pa = GetInitialPressure();
    if (unitType == 2)
        return pa + 2 * PMTechValue(CDS_TechnicalParameter::ePMPneumaticStep);
    if (unitType == 4 || unitType == 8)
        return pa + 2 * PMTechValue(CDS_TechnicalParameter::ePMPumpStep);
    return pa;
}

double CPMInputUser::GetMinSafetyValvePressure(int unitType)
{
    const double p0 = GetMinimumPressure();
    if (unitType == 2)
        return std::max(p0 + 100000, 1.11 * (p0 + 50000));
    if (unitType == 4 || unitType == 8)
        return std::max(p0 + 120000, 1.11 * (p0 + 70000));
    return p0;
}

bool CPMInputUser::IsVesselBasedType() const
{
    return m_strPressureMaintenanceTypeID == QLatin1String("PMT_ALL_TAB")
           || m_strPressureMaintenanceTypeID == QLatin1String("PMT_EXPVSSL_TAB")
           || m_strPressureMaintenanceTypeID == QLatin1String("PMT_EXPVSSLMBR_TAB");
}

double CPMInputUser::MinSafetyValveForVessels(double p0) const
{
    const bool large = m_dInstalledPower > kFourMW;
    // SWKI: the valve opens at 1.3 pe; pe must stay 0.5 bar (0.9 bar above 4 MW) over p0.
    if (IsSWKIHeating())
        return (p0 + (large ? 90000 : 50000)) / 77000 * 100000;
    // EN 12828 (also an input without a known norm): 1 bar over p0, or 10 % of the valve
    // pressure with a 0.5 bar gap above p0 = 4 bar; 1.2 bar, 0.7 bar and 3.8 bar above 4 MW.
    if (!large)
        return p0 > 400000 ? (p0 + 50000) / 90000 * 100000 : p0 + 100000;
    return p0 > 380000 ? (p0 + 70000) / 90000 * 100000 : p0 + 120000;
}

bool CPMInputUser::CheckSafetyValvePressure(double* pMinimum)
{
    if (pMinimum)
        *pMinimum = 0;
    const double p0 = GetMinimumPressure();
    double minimum = 0;
    if (IsVesselBasedType())
        minimum = MinSafetyValveForVessels(p0);
    else if (m_strPressureMaintenanceTypeID == QLatin1String("PMT_WITHCOMPRESS_TAB"))
        minimum = std::max(p0 + 100000, 1.11 * (p0 + 50000));
    else if (m_strPressureMaintenanceTypeID == QLatin1String("PMT_WITHPUMP_TAB"))
        minimum = std::max(p0 + 120000, 1.11 * (p0 + 70000));
    if (pMinimum)
        *pMinimum = minimum;
    return minimum <= m_dSafetyValveResponsePressure;
}

double CPMInputUser::GetContractionVolume() const
{
    return m_iApplicationType == 2 ? m_dSystemVolume * m_WC.GetExpansionCoeff(m_dFillTemperature, m_dMinTemperature)
                                   : 0.0;
}

double CPMInputUser::GetVesselPressure(double nominalVolume, double waterVolume)
{
    double d = nominalVolume - waterVolume - GetContractionVolume();
    if (m_iDegassing == 1)
        d -= kDegassingVolume;
    if (d > 0) {
        // Boyle-Mariotte on absolute pressures: the gas at pa fills Vn and is squeezed into d at p0.
        const double p = (GetMinimumPressure() + kAtmosphere) * nominalVolume / d - kAtmosphere;
        if (p > 0)
            return p;
    }
    m_iComputeStatus = eImpossibleVessel;
    return 0.0;
}

double CPMInputUser::GetVesselWaterReserve(double nominalVolume) const
{
    return m_dPressureFactor > 0 ? nominalVolume / m_dPressureFactor - m_dExpansionVolume : 0.0;
}

double CPMInputUser::GetIntermediateVesselVolume() const
{
    double v = 0;
    if (m_iApplicationType == 2) {
        v = m_dSystemVolume * m_WC.GetExpansionCoeff(m_dMinTemperature, 5.0);
    } else {
        v = m_dSystemVolume * m_WC.GetExpansionCoeff(70.0, m_dReturnTemperature);
        if (m_iApplicationType == 4)
            v += 1.1 * m_dSolarContent;
    }
    return v + (m_iDegassing == 1 ? kDegassingVolume : 0.0);
}

double CPMInputUser::GetSpecificEqualizationFlow() const
{
    // l/h per kW, to m3/s per W: / 1000 (l) / 3600 (h) / 1000 (kW).
    return std::max(0.384, 0.0058 * m_dSupplyTemperature + 0.094) / 3.6e9;
}

bool CPMInputUser::IsPressureVolumeLimitUsed() const
{
    // SWKI always limits; the project's own switch is left as the user set it.
    return IsSWKIHeating() || PMTechValue(CDS_TechnicalParameter::eUseVesselPressureVolumeLimit) != 0;
}

bool CPMInputUser::CheckInputs(CheckList& errors)
{
    m_iComputeStatus = eChanged;
    const size_t before = errors.size();
    if (HasPressureMaintenanceType()) {
        if (!CheckSafetyValvePressure())
            errors.emplace_back(eSafetyValveTooLow, eFieldSafetyValve);
        if (IsSWKIHeating() && m_dInstalledPower <= 0)
            errors.emplace_back(eMissingValue, eFieldPower);
        if (m_iPressurisationOn == 1 && m_dPumpHead <= 0)
            errors.emplace_back(eMissingValue, eFieldPumpHead);
        if (m_dSystemVolume <= 0)
            errors.emplace_back(eMissingValue, eFieldWaterContent);
        if (m_iApplicationType == 4 && m_dSolarContent <= 0)
            errors.emplace_back(eMissingValue, eFieldSolarContent);
    } else if (m_iDegassing == 1 && m_dSystemVolume <= 0) {
        errors.emplace_back(eMissingValue, eFieldWaterContent);
    }
    if (m_strWaterMakeUpTypeID != QLatin1String("WMUP_TYPE_NONE") && m_dWaterNetworkStaticPressure <= 0)
        errors.emplace_back(eMissingValue, eFieldNetworkPressure);
    return errors.size() == before;
}

double CPMInputUser::GetMaxTotalHardness() const
{
    CDataBase* catalogue = GetCatalogueDatabase();
    const auto* table = catalogue ? dynamic_cast<const CDB_TotalHardnessCharacteristic*>(
                                        catalogue->Get(QStringLiteral("THCHAR_VDI2014_B1")).MP)
                                  : nullptr;
    if (m_iApplicationType != 1 || !table || m_dSystemVolume <= 0 || m_dInstalledPower <= 0)
        return -1;
    // The smallest generator decides the specific volume; a row without power says nothing.
    double smallest = m_dInstalledPower;
    for (int i = 0; i < m_HeatGeneratorList.GetCount(); ++i)
        if (const double p = m_HeatGeneratorList.GetItem(i)->power; p > 0)
            smallest = std::min(smallest, p);
    return table->GetValue(m_dInstalledPower, m_dSystemVolume / smallest);
}

bool CPMInputUser::HasSystemVolumeDetails()
{
    if (m_iApplicationType == 1)
        return m_HeatGeneratorList.GetTotalContent() != 0
               || m_ConsumersList.GetTotalContent(m_dSupplyTemperature, m_dReturnTemperature) != 0
               || m_PipeList.GetTotalVolume() != 0;
    if (m_iApplicationType == 2)
        return m_ColdGeneratorList.GetTotalContent() != 0
               || m_ColdConsumersList.GetTotalContent(m_dSupplyTemperature, m_dReturnTemperature) != 0
               || m_PipeList.GetTotalVolume() != 0;
    return false;
}

bool CPMInputUser::HasGeneratorPower() const
{
    if (m_iApplicationType == 1)
        return m_HeatGeneratorList.GetTotalPower() != 0;
    if (m_iApplicationType == 2)
        return m_ColdGeneratorList.GetTotalPower() != 0;
    return false;
}

double ComputeWeightWhenFilled(double emptyWeight, double volume, double temperature)
{
    CDataBase* project = GetProjectDatabase();
    const auto* record =
        project ? dynamic_cast<const CDS_WaterCharacteristic*>(project->Get(QStringLiteral("PARAM_WC")).MP) : nullptr;
    CDB_AdditCharacteristic* table = record ? record->GetAdditChar() : nullptr;
    if (!table)
        return -1;
    double density = 0, kinVisc = 0, specifHeat = 0, fourth = 0;
    const int status = table->GetAdditProp(record->GetpWC()->GetPcWeight(), temperature, density, kinVisc,
                                           specifHeat, fourth);
    if (status == 1 || status == 6) // outside the table or no data: no density to weigh with
        return -1;
    return emptyWeight + density * volume;
}
