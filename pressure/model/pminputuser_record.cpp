// The record, copy and text dump of the pressure-maintenance input.

#include "pressure/model/pminputuser.h"

#include "core/appservices.h"
#include "core/binstream.h"
#include "core/database.h"
#include "core/filetxt.h"
#include "core/numformat.h"
#include "core/units.h"
#include "project/techparam.h"

SPMFileWriter SPMFileWriter::FromCreatorText(const QString& creatorText)
{
    SPMFileWriter w;
    if (creatorText.contains(QLatin1String("Tarvello")))
        w.name = QStringLiteral("Tarvello");
    else if (creatorText.contains(QLatin1String("Quorra 4")))
        w.name = QStringLiteral("Quorra 4");
    // The creator text names the program's version after its version word: "...(v4.4.0.2); ...";
    // the bracket keeps a short word from matching inside the program's name.
    const QString word = u'(' + AppServices().LoadLocalizedString(22543);
    const qsizetype at = word.size() < 2 ? -1 : creatorText.indexOf(word);
    if (at >= 0) {
        const qsizetype from = at + word.size();
        const qsizetype end = creatorText.indexOf(u')', from);
        w.version = creatorText.mid(from, end < 0 ? -1 : end - from);
    }
    return w;
}

SPMFileWriter SPMFileWriter::OfProjectFile()
{
    CDataBase* project = GetProjectDatabase();
    return project ? FromCreatorText(project->GetFileHeader().m_CreatorText) : SPMFileWriter{};
}

void CPMInputUser::Write(CBinOStream& out) const
{
    out.WriteU8(kVersion);
    out.WriteI32(m_iApplicationType);
    WriteBinString(out, m_strPressureMaintenanceTypeID);
    WriteBinString(out, m_strWaterMakeUpTypeID);
    out.WriteI32(m_iDegassing);
    WriteBinString(out, m_strNormID);
    for (double v : {m_dSystemVolume, m_dSolarContent, m_dInstalledPower, m_dStaticHeight,
                     m_dSafetyValveResponsePressure, m_dSafetyTempLimiter, m_dMinTemperature, m_dMaxTemperature,
                     m_dSupplyTemperature, m_dReturnTemperature, m_dFillTemperature})
        out.WriteDouble(v);
    out.WriteI32(m_iPressurisationOn);
    for (double v : {m_dPumpHead, m_dNPSH, m_dMaxWidth, m_dMaxHeight, m_dDegasserMaxTemp,
                     m_dWaterNetworkStaticPressure, m_dWaterMakeUpTemp})
        out.WriteDouble(v);
    m_PMWQPrefs.Write(out);
    m_HeatGeneratorList.Write(out);
    m_ConsumersList.Write(out);
    m_PipeList.Write(out);
    out.WriteU8(m_bMinTemperatureChecked);
    out.WriteDouble(m_dDegasserPressure);
    m_ColdGeneratorList.Write(out);
    m_ColdConsumersList.Write(out);
    out.WriteDouble(m_dWaterHardness);
}

namespace {
// A string field into its member only when it reads.
bool ReadIDInto(CBinIStream& in, QString& member)
{
    QString text;
    if (!ReadBinCString(in, text))
        return false;
    member = text;
    return true;
}

bool ReadDoubles(CBinIStream& in, std::initializer_list<double*> members)
{
    for (double* m : members)
        if (!in.ReadDouble(*m))
            return false;
    return true;
}
} // namespace

// Fields 2 to 20: everything up to the nested lists, which every version holds.
bool CPMInputUser::ReadHead(CBinIStream& in, quint8 version)
{
    qint32 dropped = 0;
    if (!in.ReadI32(m_iApplicationType) || !ReadIDInto(in, m_strPressureMaintenanceTypeID))
        return false;
    // Before version 6 an int32 held the place of the make-up type.
    if (version >= 6 ? !ReadIDInto(in, m_strWaterMakeUpTypeID) : !in.ReadI32(dropped))
        return false;
    if (!in.ReadI32(m_iDegassing) || !ReadIDInto(in, m_strNormID))
        return false;
    if (!ReadDoubles(in, {&m_dSystemVolume, &m_dSolarContent, &m_dInstalledPower, &m_dStaticHeight,
                          &m_dSafetyValveResponsePressure, &m_dSafetyTempLimiter, &m_dMinTemperature}))
        return false;
    if (version >= 2 && !in.ReadDouble(m_dMaxTemperature))
        return false;
    if (!ReadDoubles(in, {&m_dSupplyTemperature, &m_dReturnTemperature, &m_dFillTemperature})
        || !in.ReadI32(m_iPressurisationOn)
        || !ReadDoubles(in, {&m_dPumpHead, &m_dNPSH, &m_dMaxWidth, &m_dMaxHeight, &m_dDegasserMaxTemp,
                             &m_dWaterNetworkStaticPressure, &m_dWaterMakeUpTemp}))
        return false;
    // A nested record that does not read leaves the stream misaligned: nothing after it is
    // trustworthy.
    return m_PMWQPrefs.Read(in) && m_HeatGeneratorList.Read(in) && m_ConsumersList.Read(in) && m_PipeList.Read(in);
}

// Fields 21 to 25.
bool CPMInputUser::ReadTail(CBinIStream& in, quint8 version, const SPMFileWriter& writer)
{
    if (!in.ReadU8(m_bMinTemperatureChecked))
        return false;
    // One release wrote the degasser pressure into version 3 records already.
    const bool degasserPressure = version >= 4 || writer.version == QLatin1String("4.4.0.2")
                                  || (writer.name == QLatin1String("Tarvello") && writer.version.isEmpty());
    if (degasserPressure && !in.ReadDouble(m_dDegasserPressure))
        return false;
    if (version >= 5 && (!m_ColdGeneratorList.Read(in) || !m_ColdConsumersList.Read(in)))
        return false;
    return version < 7 || in.ReadDouble(m_dWaterHardness);
}

bool CPMInputUser::Read(CBinIStream& in, const SPMFileWriter& writer)
{
    quint8 version = 0;
    if (!in.ReadU8(version) || version < 1 || version > kVersion)
        return false;
    m_iComputeStatus = eChanged;
    if (!ReadHead(in, version))
        return false;
    return version <= 2 || ReadTail(in, version, writer);
}

void CPMInputUser::CopyFrom(const IPMInputUser& other)
{
    CopyFrom(dynamic_cast<const CPMInputUser*>(&other));
}

void CPMInputUser::CopyFrom(const CPMInputUser* pOther)
{
    if (!pOther)
        return;
    const CPMInputUser& o = *pOther;
    m_WC.Copy(o.m_WC);
    m_iApplicationType = o.m_iApplicationType;
    m_strPressureMaintenanceTypeID = o.m_strPressureMaintenanceTypeID;
    m_strWaterMakeUpTypeID = o.m_strWaterMakeUpTypeID;
    m_iDegassing = o.m_iDegassing;
    m_strNormID = o.m_strNormID;
    m_dSystemVolume = o.m_dSystemVolume;
    m_dSolarContent = o.m_dSolarContent;
    m_dInstalledPower = o.m_dInstalledPower;
    m_dStaticHeight = o.m_dStaticHeight;
    m_dSafetyValveResponsePressure = o.m_dSafetyValveResponsePressure;
    m_dSafetyTempLimiter = o.m_dSafetyTempLimiter;
    m_dMaxTemperature = o.m_dMaxTemperature;
    m_dSupplyTemperature = o.m_dSupplyTemperature;
    m_dReturnTemperature = o.m_dReturnTemperature;
    m_dMinTemperature = o.m_dMinTemperature;
    m_bMinTemperatureChecked = o.m_bMinTemperatureChecked;
    m_dFillTemperature = o.m_dFillTemperature;
    m_iPressurisationOn = o.m_iPressurisationOn;
    m_dPumpHead = o.m_dPumpHead;
    m_dNPSH = o.m_dNPSH;
    m_dMaxWidth = o.m_dMaxWidth;
    m_dMaxHeight = o.m_dMaxHeight;
    m_dDegasserMaxTemp = o.m_dDegasserMaxTemp;
    m_dDegasserPressure = o.m_dDegasserPressure;
    m_dWaterNetworkStaticPressure = o.m_dWaterNetworkStaticPressure;
    m_dWaterMakeUpTemp = o.m_dWaterMakeUpTemp;
    m_dWaterHardness = o.m_dWaterHardness;
    m_dExpansionFactor = o.m_dExpansionFactor;
    m_dExpansionVolume = o.m_dExpansionVolume;
    m_dWaterReserve = o.m_dWaterReserve;
    // The other's caches are refreshed on the way, as its getters always do.
    auto& source = const_cast<CPMInputUser&>(o);
    m_dMinimumPressure = source.GetMinimumPressure();
    m_dFinalPressure = source.GetFinalPressure();
    m_dNominalVolume = o.m_dNominalVolume;
    m_dPressureFactor = o.m_dPressureFactor;
    m_PMWQPrefs.CopyFrom(&o.m_PMWQPrefs);
    SetHeatGeneratorList(&o.m_HeatGeneratorList);
    SetConsumersList(&o.m_ConsumersList);
    SetPipeList(&o.m_PipeList);
    SetColdGeneratorList(&o.m_ColdGeneratorList);
    SetColdConsumersList(&o.m_ColdConsumersList);
}

namespace {
// "label value unit" line, the value in the user's current unit of the quantity.
QString DumpLine(const char* label, int quantity, double value)
{
    return QString::fromLatin1(label).arg(FormatPhysValue(quantity, value, true));
}
} // namespace

void CPMInputUser::WriteDumpInput(CFileTxt& file) const
{
    // CFileTxt puts the CR before each LF, so the lines end in CR LF.
    file.WriteText(QStringLiteral("************User Input**************\n"));
    static const char* const kTypes[] = {"Heating", "Cooling", "", "Solar"};
    if (m_iApplicationType == 1 || m_iApplicationType == 2 || m_iApplicationType == 4)
        file.WriteText(QStringLiteral("Application type : %1\n").arg(QLatin1String(kTypes[m_iApplicationType - 1])));
    file.WriteText(DumpLine("Temperature : %1\n", PHYS_TEMP, m_WC.GetTemp()));
    file.WriteText(QStringLiteral("Pressure maintenance type ID : %1\n").arg(m_strPressureMaintenanceTypeID));
    file.WriteText(QStringLiteral("Water make-up type ID : %1\n").arg(m_strWaterMakeUpTypeID));
    file.WriteText(m_iDegassing == 1 ? QStringLiteral("Degassing : ON\n") : QStringLiteral("Degassing : OFF\n"));
    file.WriteText(QStringLiteral("Norm ID : %1\n").arg(m_strNormID));
    file.WriteText(DumpLine("System volume : %1\n", PHYS_VOLUME, m_dSystemVolume));
    file.WriteText(DumpLine("Solar volume : %1\n", PHYS_VOLUME, m_dSolarContent));
    file.WriteText(DumpLine("Installed power : %1\n", PHYS_POWER, m_dInstalledPower));
    file.WriteText(DumpLine("Static height : %1\n", PHYS_LENGTH, m_dStaticHeight));
    file.WriteText(DumpLine("Safety valve pressure : %1\n", PHYS_PRESSURE, m_dSafetyValveResponsePressure));
    file.WriteText(DumpLine("Safety temp limiter : %1\n", PHYS_TEMP, m_dSafetyTempLimiter));
    file.WriteText(DumpLine("Min Temperature : %1\n", PHYS_TEMP, m_dMinTemperature));
    file.WriteText(DumpLine("Max Temperature : %1\n", PHYS_TEMP, m_dMaxTemperature));
    file.WriteText(DumpLine("Filling Temperature : %1\n", PHYS_TEMP, m_dFillTemperature));
    const QString side =
        AppServices().LoadLocalizedString(CDS_TechnicalParameter::GetPressPointTextID(m_iPressurisationOn));
    file.WriteText(QStringLiteral("Pressurisation on : ") + side + QStringLiteral("\n"));
    file.WriteText(DumpLine("Pump head\t : %1\n", PHYS_DIFFPRESS, m_dPumpHead));
    file.WriteText(DumpLine("NPSH\t : %1\n", PHYS_DIFFPRESS, m_dNPSH));
    file.WriteText(DumpLine("Max height : %1\n", PHYS_LENGTH, m_dMaxHeight));
    file.WriteText(DumpLine("Max width height : %1\n", PHYS_LENGTH, m_dMaxWidth));
    file.WriteText(QString(85, u'*') + QStringLiteral("\n"));
}

void CPMInputUser::WriteDumpComputed(CFileTxt& file)
{
    file.WriteText(QStringLiteral("************Computed Data**************\n"));
    file.WriteText(QStringLiteral("Expansion factor : %1\n").arg(FormatDouble(m_dExpansionFactor, 6, 2, false)));
    file.WriteText(DumpLine("Expansion volume : %1\n", PHYS_VOLUME, m_dExpansionVolume));
    file.WriteText(DumpLine("Water reserve : %1\n", PHYS_VOLUME, m_dWaterReserve));
    file.WriteText(DumpLine("Nominal volume : %1\n", PHYS_VOLUME, m_dNominalVolume));
    file.WriteText(DumpLine("Nominal volume corrected by pressure factor: %1\n", PHYS_VOLUME,
                            m_dNominalVolume * m_dPressureFactor));
    file.WriteText(DumpLine("Minimum pressure P0: %1\n", PHYS_PRESSURE, GetMinimumPressure()));
    file.WriteText(DumpLine("Final pressure : %1\n", PHYS_PRESSURE, GetFinalPressure()));
    file.WriteText(QStringLiteral("Pressure factor: %1\n").arg(FormatDouble(m_dPressureFactor, 6, 2, false)));
}

void CPMInputUser::DumpToFile(CFileTxt* pFile)
{
    if (!pFile)
        return;
    WriteDumpInput(*pFile);
    WriteDumpComputed(*pFile);
}
