#pragma once
// The input model of one pressure-maintenance sizing: the installation as the user describes it
// (application type, norm, fluid, volumes, power, temperatures, pressures), the preferences and
// the system-volume lists, and what the norm rules derive from them: expansion factor e,
// expansion volume Ve, water reserve Vwr, minimum pressure p0, final pressure pe, nominal volume
// Vn, pressure factor PF, the pressures a vessel or unit needs and the equalization flow qN.
//
// Invariant: values are SI, pressures gauge (absolute = + 100000 Pa). The status is 2 after any
// change of an input, 1 after Compute, 4 when a vessel pressure came out impossible or pe does
// not exceed p0. SWKI heating ("PM_NORM_SWKI", type 1) and DM heating ("PM_NORM_DM11275", type
// 1) have rules of their own; every other input follows EN 12828.

#include "pressure/model/pipelist.h"
#include "pressure/model/pmwqprefs.h"
#include "pressure/model/systemvolume.h"
#include "project/pminputuser.h"
#include "project/waterchar.h"

#include <QString>

#include <utility>
#include <vector>

class CFileTxt;

// Who wrote the project file being read, as its header's creator text names it.
struct SPMFileWriter {
    QString name; // "Tarvello", "Quorra 4" or empty
    QString version; // the text after the program-version word up to ")", empty when absent
    // The writer of the creator text of a file header.
    static SPMFileWriter FromCreatorText(const QString& creatorText);
    // The writer of the file the project database is reading (its header's creator text).
    static SPMFileWriter OfProjectFile();
};

// What a typed input of the panels may plausibly be, SI. The lower ends are the physical ones the
// panels always had (nothing below 0, no temperature below absolute zero); the upper ends lie
// beyond any closed water system, so that no value above them can reach the sizing, where it
// would overflow a vessel count or a pressure.
struct SPMInputRange {
    double dMin = 0.0;
    double dMax = 0.0;
};
enum class EPMInput {
    eVolume,      // water or solar content, m3
    ePower,       // installed power, W
    eHeight,      // static height, m
    ePressure,    // safety valve, pump head, NPSH, degasser and network pressures, Pa
    eTemperature, // every temperature, degrees C
    eRoomSize,    // room width and height for the equipment, m
    eHardness,    // water hardness, mol/m3
};
SPMInputRange PMInputRange(EPMInput input);

class CPMInputUser : public IPMInputUser {
public:
    static constexpr quint8 kVersion = 7;
    enum EStatus { eComputed = 1, eChanged = 2, eImpossibleVessel = 4 };
    // CheckInputs kinds and fields.
    enum ECheckKind { eMissingValue = 3, eSafetyValveTooLow = 4 };
    static constexpr double kAtmosphere = 100000.0; // Pa: gauge to absolute
    static constexpr double kDegassingVolume = 0.005; // m3 the vacuum degasser takes from the vessel
    enum ECheckField { eFieldSafetyValve, eFieldWaterContent, eFieldSolarContent, eFieldPower, eFieldPumpHead,
                       eFieldNetworkPressure };
    using CheckList = std::vector<std::pair<int, int>>;

    CPMInputUser();
    ~CPMInputUser() override;

    // ---- IPMInputUser (the stored selection's view)
    void CopyFrom(const IPMInputUser& other) override;
    void Write(CBinOStream& out) const override;
    // Reads for the writer of the project file being read.
    bool Read(CBinIStream& in) override { return Read(in, SPMFileWriter::OfProjectFile()); }
    void SetFluid(const CWaterChar& fluid) override;

    // Versions 1 to 7: false for another version, an unreadable string, a failed nested record
    // or a short stream; the fields read so far keep their new values.
    bool Read(CBinIStream& in, const SPMFileWriter& writer);
    // Null does nothing.
    void CopyFrom(const CPMInputUser* pOther);
    // The user input and the computed data as text lines; null does nothing.
    void DumpToFile(CFileTxt* pFile);

    // ---- Inputs; every setter marks the status 2.
    const CWaterChar& GetWC() const { return m_WC; }
    int GetApplicationType() const { return m_iApplicationType; }
    void SetApplicationType(int type) { Changed(m_iApplicationType = type); }
    QString GetPressureMaintenanceTypeID() const { return m_strPressureMaintenanceTypeID; }
    void SetPressureMaintenanceTypeID(const QString& ID) { Changed(m_strPressureMaintenanceTypeID = ID); }
    bool HasPressureMaintenanceType() const { return m_strPressureMaintenanceTypeID != QLatin1String("PMT_NONE_TAB"); }
    QString GetWaterMakeUpTypeID() const { return m_strWaterMakeUpTypeID; }
    void SetWaterMakeUpTypeID(const QString& ID) { Changed(m_strWaterMakeUpTypeID = ID); }
    int GetDegassing() const { return m_iDegassing; }
    void SetDegassing(int on) { Changed(m_iDegassing = on); }
    QString GetNormID() const { return m_strNormID; }
    void SetNormID(const QString& ID) { Changed(m_strNormID = ID); }
    bool IsSWKIHeating() const;
    bool IsDMHeating() const;

    double GetSystemVolume() const { return m_dSystemVolume; }
    void SetSystemVolume(double v) { Changed(m_dSystemVolume = v); }
    double GetSolarContent() const { return m_dSolarContent; }
    void SetSolarContent(double v) { Changed(m_dSolarContent = v); }
    double GetInstalledPower() const { return m_dInstalledPower; }
    void SetInstalledPower(double v) { Changed(m_dInstalledPower = v); }
    double GetStaticHeight() const { return m_dStaticHeight; }
    void SetStaticHeight(double v) { Changed(m_dStaticHeight = v); }
    double GetSafetyValveResponsePressure() const { return m_dSafetyValveResponsePressure; }
    void SetSafetyValveResponsePressure(double v) { Changed(m_dSafetyValveResponsePressure = v); }
    double GetSafetyTempLimiter() const { return m_dSafetyTempLimiter; }
    void SetSafetyTempLimiter(double v) { Changed(m_dSafetyTempLimiter = v); }
    double GetMaxTemperature() const { return m_dMaxTemperature; }
    void SetMaxTemperature(double v) { Changed(m_dMaxTemperature = v); }
    double GetSupplyTemperature() const { return m_dSupplyTemperature; }
    void SetSupplyTemperature(double v) { Changed(m_dSupplyTemperature = v); }
    double GetReturnTemperature() const { return m_dReturnTemperature; }
    void SetReturnTemperature(double v) { Changed(m_dReturnTemperature = v); }
    double GetMinTemperature() const { return m_dMinTemperature; }
    void SetMinTemperature(double v) { Changed(m_dMinTemperature = v); }
    bool IsMinTemperatureChecked() const { return m_bMinTemperatureChecked != 0; }
    void SetMinTemperatureChecked(bool b) { Changed(m_bMinTemperatureChecked = b ? 1 : 0); }
    double GetFillTemperature() const { return m_dFillTemperature; }
    void SetFillTemperature(double v) { Changed(m_dFillTemperature = v); }
    // 0 pump suction side, 1 pump discharge side.
    int GetPressurisationOn() const { return m_iPressurisationOn; }
    void SetPressurisationOn(int side) { Changed(m_iPressurisationOn = side); }
    double GetPumpHead() const { return m_dPumpHead; }
    void SetPumpHead(double v) { Changed(m_dPumpHead = v); }
    double GetNPSH() const { return m_dNPSH; }
    void SetNPSH(double v) { Changed(m_dNPSH = v); }
    double GetMaxWidth() const { return m_dMaxWidth; }
    void SetMaxWidth(double v) { Changed(m_dMaxWidth = v); }
    double GetMaxHeight() const { return m_dMaxHeight; }
    void SetMaxHeight(double v) { Changed(m_dMaxHeight = v); }
    double GetDegasserMaxTemp() const { return m_dDegasserMaxTemp; }
    void SetDegasserMaxTemp(double v) { Changed(m_dDegasserMaxTemp = v); }
    double GetDegasserPressure() const { return m_dDegasserPressure; }
    void SetDegasserPressure(double v) { Changed(m_dDegasserPressure = v); }
    double GetWaterNetworkStaticPressure() const { return m_dWaterNetworkStaticPressure; }
    void SetWaterNetworkStaticPressure(double v) { Changed(m_dWaterNetworkStaticPressure = v); }
    double GetWaterMakeUpTemp() const { return m_dWaterMakeUpTemp; }
    void SetWaterMakeUpTemp(double v) { Changed(m_dWaterMakeUpTemp = v); }
    // As entered; passed through unchanged.
    double GetWaterHardness() const { return m_dWaterHardness; }
    void SetWaterHardness(double v) { Changed(m_dWaterHardness = v); }

    CPMWQPrefs* GetPMWQPrefs() { return &m_PMWQPrefs; }
    const CPMWQPrefs* GetPMWQPrefs() const { return &m_PMWQPrefs; }
    CPMWQPrefsValidation* GetPMWQPrefsValidation() { return &m_PMWQPrefsValidation; }
    CHeatGeneratorList* GetHeatGeneratorList() { return &m_HeatGeneratorList; }
    CColdGeneratorList* GetColdGeneratorList() { return &m_ColdGeneratorList; }
    CConsumersList* GetConsumersList() { return &m_ConsumersList; }
    CColdConsumersList* GetColdConsumersList() { return &m_ColdConsumersList; }
    CPipeList* GetPipeList() { return &m_PipeList; }
    // Copies of the given object (null does nothing).
    void SetPMWQPrefs(const CPMWQPrefs* pPrefs);
    void SetPMWQPrefsValidation(const CPMWQPrefsValidation* pValidation);
    void SetHeatGeneratorList(const CHeatGeneratorList* pList);
    void SetColdGeneratorList(const CColdGeneratorList* pList);
    void SetConsumersList(const CConsumersList* pList);
    void SetColdConsumersList(const CColdConsumersList* pList);
    void SetPipeList(const CPipeList* pList);

    // ---- Computation
    int GetComputeStatus() const { return m_iComputeStatus; }
    // Status 2, every computed value 0.
    void ResetComputedValues();
    // e, Ve, Vwr, Vn, p0, pe and PF by the norm; status 1 (4 when pe does not exceed p0: PF 0).
    void Compute();
    double GetExpansionFactor() const { return m_dExpansionFactor; }
    double GetExpansionVolume() const { return m_dExpansionVolume; }
    double GetWaterReserve() const { return m_dWaterReserve; }
    double GetNominalVolume() const { return m_dNominalVolume; }
    // p0 = rho g Hst + vapour pressure above 100 degC + margin + pump head on the discharge side,
    // at least max(margin, NPSH), Pa; cached.
    double GetMinimumPressure();
    // Vapour pressure of the fluid at the safety temperature limiter above that at 100 degC, Pa.
    double GetVapourPressure() const;
    // pe from the safety-valve pressure psv: SWKI psv / 1.3, DM psv, else psv - max(0.1 psv,
    // 50000 Pa); cached.
    double GetFinalPressure();
    // pa = p0 + pressure margin.
    double GetInitialPressure();
    // Unit types of CDB_Dromel::GetDromelType: 2 compressor, 4 and 8 pumps; others pa.
    double GetTargetPressure(int unitType);
    double GetUnitFinalPressure(int unitType);
    double GetMinSafetyValvePressure(int unitType);
    // True when the smallest admissible safety-valve pressure for the wanted type does not
    // exceed the given one; the smallest into pMinimum when given.
    bool CheckSafetyValvePressure(double* pMinimum = nullptr);
    double GetPressureFactor(bool fixed) const { return fixed ? 1.1 : m_dPressureFactor; }
    double GetCorrectedNominalVolume(bool fixed) const { return m_dNominalVolume * GetPressureFactor(fixed); }
    // The initial pressure a vessel set of nominal volume Vn needs to hold Vw, Pa; 0 and status 4
    // when none is positive.
    double GetVesselPressure(double nominalVolume, double waterVolume);
    double GetVesselWaterReserve(double nominalVolume) const;
    // Cooling: the water volume lost between filling and minimum temperature, m3; 0 otherwise.
    double GetContractionVolume() const;
    double GetIntermediateVesselVolume() const;
    // m3/s per W: max(0.384, 0.0058 ts + 0.094) l/h per kW.
    double GetSpecificEqualizationFlow() const;
    double ComputeEqualizationFlow() const { return GetSpecificEqualizationFlow() * m_dInstalledPower; }
    // SWKI heating always applies the pressure-volume limit; else the technical parameter.
    bool IsPressureVolumeLimitUsed() const;
    // Appends (kind, field) pairs; status 2; true when nothing was appended.
    bool CheckInputs(CheckList& errors);
    // Permitted total hardness (catalogue table "THCHAR_VDI2014_B1"); -1 when it cannot be given.
    double GetMaxTotalHardness() const;
    bool HasSystemVolumeDetails();
    bool HasGeneratorPower() const;

private:
    template <typename T>
    void Changed(const T&)
    {
        m_iComputeStatus = eChanged;
    }
    bool IsVesselBasedType() const;
    double MinSafetyValveForVessels(double p0) const;
    void ComputeExpansion();
    bool ReadHead(CBinIStream& in, quint8 version);
    bool ReadTail(CBinIStream& in, quint8 version, const SPMFileWriter& writer);
    void WriteDumpInput(CFileTxt& file) const;
    void WriteDumpComputed(CFileTxt& file);

    CWaterChar m_WC;
    int m_iApplicationType = 1;
    QString m_strPressureMaintenanceTypeID;
    QString m_strWaterMakeUpTypeID;
    int m_iDegassing = 0;
    QString m_strNormID;
    double m_dSystemVolume = 0;
    double m_dSolarContent = 0;
    double m_dInstalledPower = 0;
    double m_dStaticHeight = 0;
    double m_dSafetyValveResponsePressure = 0;
    double m_dSafetyTempLimiter = 0;
    double m_dMaxTemperature = 0;
    double m_dSupplyTemperature = 0;
    double m_dReturnTemperature = 0;
    double m_dMinTemperature = 0;
    quint8 m_bMinTemperatureChecked = 0;
    double m_dFillTemperature = 0;
    int m_iPressurisationOn = 0;
    double m_dPumpHead = 0;
    double m_dNPSH = 0;
    double m_dMaxWidth = 0;
    double m_dMaxHeight = 0;
    double m_dDegasserMaxTemp = 0;
    double m_dDegasserPressure = 0;
    double m_dWaterNetworkStaticPressure = 0;
    double m_dWaterMakeUpTemp = 0;
    double m_dWaterHardness = 0;
    CPMWQPrefs m_PMWQPrefs;
    CPMWQPrefsValidation m_PMWQPrefsValidation;
    CHeatGeneratorList m_HeatGeneratorList;
    CColdGeneratorList m_ColdGeneratorList;
    CConsumersList m_ConsumersList;
    CColdConsumersList m_ColdConsumersList;
    CPipeList m_PipeList;
    int m_iComputeStatus = eChanged;
    double m_dExpansionFactor = 0;
    double m_dExpansionVolume = 0;
    double m_dWaterReserve = 0;
    double m_dMinimumPressure = 0;
    double m_dNominalVolume = 0;
    double m_dFinalPressure = 0;
    double m_dPressureFactor = 0;
};

// Operating weight of a vessel or unit: the empty weight plus the fluid of the project
// ("PARAM_WC") at the temperature times the volume, kg; -1 without that fluid or its table.
double ComputeWeightWhenFilled(double emptyWeight, double volume, double temperature);
